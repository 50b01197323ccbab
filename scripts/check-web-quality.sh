#!/usr/bin/env bash
# Checks the web catalog's script and style files with ESLint and Stylelint (check-web-lint.sh),
# then measures the demo web catalog with the tools web developers use, in Debian's chromium:
# Lighthouse (accessibility, best practices, SEO, performance; a phone and a desktop; the first
# page and a later one), axe-core (the page loaded, with search results shown, with the order
# panel open) and html-validate (its recommended and document rules, every page). The npm
# packages go into .web-quality/ (not part of the repository); the demo site is written with
# an order phone, an order e-mail and the site's address, and served on 127.0.0.1.
#
# Usage: scripts/check-web-quality.sh
# Needs a build (BUILD_DIR, default build: zorbin-cli and the demo), Node.js 20 or later with npm,
# python3, curl and chromium.
# The exit status is 0 when every goal is met, 1 otherwise, 2 without the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build}
tools=$root/.web-quality

if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)' 2>/dev/null; then
    echo "check-web-quality.sh: needs Node.js 20 or later with npm (html-validate does not run on older ones)." >&2
    exit 2
fi
lint=0
scripts/check-web-lint.sh || lint=$?
[ "$lint" -eq 2 ] && exit 2

if [ ! -f "$tools/node_modules/lighthouse/package.json" ]; then
    mkdir -p "$tools"
    cp scripts/web-quality/package.json "$tools/"
    (cd "$tools" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp scripts/web-quality/measure.mjs "$tools/"

work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

sed 's/^\[Params\]$/[Params]\nOrderPhone="050-1234567"\nOrderEmail="orders@example.com"\nSiteAddress="https:\/\/shop.example\/catalog\/"\nSiteDescription="רהיטים, כלי בית וגינה במחירי סיטונאות"/' \
    "$build/demo/demo-settings.ini" >"$work/settings.ini"
# A temporary folder of its own, so that the demo's working database stays out of the user's.
TMPDIR="$work" "$build/src/cli/zorbin-cli" web --settings "$work/settings.ini" --out "$work/site" >/dev/null

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
    curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break
    sleep 0.1
done

measured=0
node "$tools/measure.mjs" "http://127.0.0.1:$port/" "$work/site" "$work/profile" || measured=$?
[ "$measured" -eq 0 ] && [ "$lint" -eq 0 ]
