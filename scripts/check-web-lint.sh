#!/usr/bin/env bash
# Checks the web catalog's script and style files (src/web/assets) and the scripts' tests
# (tests/web/script) with the linters web developers use: ESLint with its recommended rules and
# the browser's globals (Node.js's for the tests), Stylelint with its standard configuration
# (scripts/web-lint/ holds both configurations and the pinned versions). The npm packages go into
# .web-lint/ (not part of the repository), installed on the first run.
#
# Usage: scripts/check-web-lint.sh
# Needs Node.js 18.18 or later with npm (Debian 12's nodejs and npm will do).
# The exit status is 0 without findings, 1 with findings (they are printed), 2 without the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node-tools.sh
need_node check-web-lint.sh 18 18
tools=$(node_tools web-lint eslint)
# The configurations go beside the packages, where their imports find them.
cp scripts/web-lint/eslint.config.mjs scripts/web-lint/stylelint.config.mjs "$tools/"

status=0
"$tools/node_modules/.bin/eslint" --max-warnings 0 \
    --config "$tools/eslint.config.mjs" src/web/assets/*.js tests/web/script/*.js || status=1
"$tools/node_modules/.bin/stylelint" --max-warnings 0 \
    --config "$tools/stylelint.config.mjs" "src/web/assets/*.css" || status=1
[ "$status" -eq 0 ] && echo "ESLint and Stylelint: no findings in src/web/assets and tests/web/script."
exit "$status"
