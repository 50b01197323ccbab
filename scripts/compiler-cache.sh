# shellcheck shell=bash
# Sourced by the build scripts: ccache in front of the compilers when it is installed, so that a
# second build of the same sources (another build folder, another checkout, CI after a developer)
# compiles only what changed. Paths are hashed relative to the checkout.
#
#   cmake ... "${compiler_cache[@]}"
compiler_cache=()
if command -v ccache >/dev/null; then
    CCACHE_BASEDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    export CCACHE_BASEDIR
    compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
