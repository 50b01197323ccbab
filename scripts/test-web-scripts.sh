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
source scripts/node-tools.sh
need_node test-web-scripts.sh 18 18
tools=$(node_tools web-test jsdom)
NODE_PATH=$tools/node_modules exec node --test tests/web/script/*.test.js
