# shellcheck shell=bash
# Sourced by the Windows scripts: where the cached sysroot for this checkout and this machine is.
#
# The sysroot holds Qt and every library the Windows programs link, built by build-sysroot.sh from
# Debian's source packages of the versions the Linux build uses. Its folder is named by a key over
# that script, the toolchain file and those versions, so a change to any of them makes a new one.

windows_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repository_dir=$(cd "$windows_dir/../.." && pwd)
zorbin_cache=${ZORBIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorbin}

# Each source package the sysroot is built from, by the binary package the Linux build uses, and the
# Windows compilers and zlib, which come as Debian's own MinGW packages.
sysroot_packages=(
    libqt6core6 libicu72 libsqlite3-0 libcurl4 libssh2-1 libqpdf29 libqrencode4 libjpeg62-turbo
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev
)

# The installed version of a package, or the one apt would install when it is not installed yet.
package_version() {
    local version
    version=$(dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null |
        sed -n 's/^install ok installed //p')
    if [ -z "$version" ]; then
        version=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    fi
    echo "${version:-none}"
}

# The source package and version an installed binary package was built from: "icu 72.1-3+deb12u1".
source_of() {
    dpkg-query -W -f='${source:Package} ${source:Version}' "$1"
}

sysroot_key() {
    {
        cat "$windows_dir/build-sysroot.sh" "$repository_dir/cmake/MinGW-w64-x86_64.cmake" \
            "$windows_dir/icu-data-keep.txt"
        local package
        for package in "${sysroot_packages[@]}"; do
            echo "$package $(package_version "$package")"
        done
    } | sha256sum | cut -c1-16
}

sysroot_dir() {
    echo "$zorbin_cache/mingw-$(sysroot_key)"
}

# A sysroot counts only once build-sysroot.sh has finished it.
sysroot_complete() {
    [ -f "$1/.complete" ]
}
