#!/usr/bin/env bash
# Builds the Windows programs and test programs (scripts/windows/build.sh) and runs the tests
# under Wine, one program at a time: the programs of one Wine prefix share its registry, where
# the settings tests write. Arguments go to ctest (-R NAME runs one test program).
#
# The tests that do not run as Windows programs, and why, are in docs/windows.md; ctest leaves
# them out here by their label "linux-only".
set -euo pipefail
source "$(dirname "$0")/sysroot.sh"
cd "$repository_dir"

build_dir=${BUILD_DIR:-build-windows}
scripts/windows/install-deps.sh
BUILD_DIR=$build_dir scripts/windows/build.sh
cd "$build_dir"
ctest --output-on-failure --label-exclude linux-only "$@"
