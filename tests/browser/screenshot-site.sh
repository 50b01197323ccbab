#!/usr/bin/env bash
# Writes the demo's web catalog and pictures of its first page as Debian's Chromium shows it on
# a phone (390 x 844) and on a wide screen (1280 x 800), and of the phone with the order panel
# open (the demo site written with an order phone and e-mail, three items in the order).
#
# Usage: tests/browser/screenshot-site.sh [FOLDER]
#        (default docs/screenshots: web-phone.png, web-wide.png, web-order-phone.png)
# Needs a build (BUILD_DIR, default build) and the chromium package.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
folder=${1:-docs/screenshots}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() { # NAME SIZE URL
    TMPDIR=/tmp chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
        --allow-file-access-from-files --virtual-time-budget=5000 \
        --window-size="$2" --screenshot="$folder/$1.png" "$3" 2>/dev/null
    echo "$folder/$1.png"
}
# A temporary folder of its own, so that the demo's working database stays out of the user's.
cli() { TMPDIR="$work" "$build/src/cli/zorbin-cli" "$@" >/dev/null; }
cli web --settings "$build/demo/demo-settings.ini" --out "$work/site"
shoot web-phone 390,844 "file://$work/site/index.html"
shoot web-wide 1280,800 "file://$work/site/index.html"

sed 's/^\[Params\]$/[Params]\nOrderPhone="050-1234567"\nOrderEmail="orders@example.com"/' \
    "$build/demo/demo-settings.ini" >"$work/order-settings.ini"
cli web --settings "$work/order-settings.ini" --out "$work/order-site"
sed -e "s|@PAGE@|file://$work/order-site/index.html|" -e 's/@WIDTH@/390/' -e 's/@HEIGHT@/844/' \
    tests/browser/show-order.html >"$work/show-order.html"
shoot web-order-phone 390,844 "file://$work/show-order.html"
