#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $BUILD_DIR): everything, or only the
# targets named in $BUILD_TARGETS (separated by spaces). Arguments go to the configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${compiler_cache[@]}" "$@"
read -r -a targets <<<"${BUILD_TARGETS:-all}"
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
