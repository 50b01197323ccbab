#!/usr/bin/env bash
# Runs the tests of the web catalog's scripts (tests/web/script/*.test.js) under Node.js's own
# test runner, the scripts in jsdom. jsdom's pinned version (scripts/web-test/package.json) goes
# into .web-test/ (not part of the repository), installed with npm on the first run. ctest runs
# this as web-script-tests; CI may call it on its own.
#
# Usage: scripts/test-web-scripts.sh
# Needs Node.js 18.18 or later with npm (Debian 12's nodejs and npm will do).
# The exit status is 0 when every test passes, 1 when one fails, 2 without the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
tools=$PWD/.web-test

if ! node -e 'const [major, minor] = process.versions.node.split(".").map(Number);
              process.exit(major > 18 || (major === 18 && minor >= 18) ? 0 : 1)' 2>/dev/null ||
    ! command -v npm >/dev/null; then
    echo "test-web-scripts.sh: needs Node.js 18.18 or later with npm." >&2
    exit 2
fi
if ! cmp -s scripts/web-test/package.json "$tools/package.json" ||
    [ ! -f "$tools/node_modules/jsdom/package.json" ]; then
    mkdir -p "$tools"
    cp scripts/web-test/package.json "$tools/"
    (cd "$tools" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
NODE_PATH=$tools/node_modules exec node --test tests/web/script/*.test.js
