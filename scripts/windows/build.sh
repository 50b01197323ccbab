#!/usr/bin/env bash
# Cross-builds the Windows programs (zorbin.exe, zorbin-cli.exe), the demo database and the test
# programs into build-windows/ (or $BUILD_DIR), against the sysroot of build-sysroot.sh. The test
# programs run under Wine (wine-run.sh): `ctest` in the build folder, or scripts/windows/test.sh.
# Arguments go to the configuration.
set -euo pipefail
source "$(dirname "$0")/sysroot.sh"
cd "$repository_dir"

sysroot=$(sysroot_dir)
if ! sysroot_complete "$sysroot"; then
    echo "The Windows libraries are not built for this checkout ($sysroot):" \
        "run scripts/windows/build-sysroot.sh first." >&2
    exit 1
fi
export ZORBIN_WINDOWS_SYSROOT="$sysroot"

build_dir=${BUILD_DIR:-build-windows}
source scripts/compiler-cache.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DZORBIN_BUILD_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$windows_dir/wine-run.sh;--prefix;$PWD/$build_dir/wine;--path;$sysroot/bin" \
    "${compiler_cache[@]}" "$@"
read -r -a targets <<<"${BUILD_TARGETS:-all}"
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
