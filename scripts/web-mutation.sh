#!/usr/bin/env bash
# Measures the tests of the web catalog's scripts with Stryker, the JavaScript mutation tool: it
# plants its faults in src/web/assets/*.js, runs the Node tests (tests/web/script) against each,
# and prints the score and every fault no test caught (its JSON report: .web-mutation/report.json).
# Stryker's pinned version (scripts/web-mutation/package.json) goes into .web-mutation/ (not part
# of the repository), installed with npm on the first run; the tests' jsdom as
# scripts/test-web-scripts.sh installs it. About 25 minutes on two busy cores; CI does not run it.
#
# Usage: scripts/web-mutation.sh
# Needs Node.js 20 or later with npm. The exit status is 0 at a score of 85 % or more, 1 below it,
# 2 without the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node-tools.sh
need_node web-mutation.sh 20 0
scripts/test-web-scripts.sh >/dev/null # the tests pass, and jsdom is there
tools=$(node_tools web-mutation @stryker-mutator/core)
NODE_PATH=$PWD/.web-test/node_modules exec "$tools/node_modules/.bin/stryker" run scripts/web-mutation/stryker.config.json
