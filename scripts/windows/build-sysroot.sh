#!/usr/bin/env bash
# Builds, for 64-bit Windows, Qt and every library the Windows programs link that Debian does not
# ship for MinGW, from Debian's source packages of the versions the Linux build uses, into the cached
# folder that scripts/windows/sysroot.sh names (reused when it is complete). Run it once on a machine;
# it installs the Debian packages it needs and adds deb-src lines for the machine's own archive.
#
# About 45 minutes on two idle cores, most of it Qt (see docs/windows.md); a run that was cut off
# goes on from the last library it finished.
set -euo pipefail
source "$(dirname "$0")/sysroot.sh"

jobs=$(nproc)
triple=x86_64-w64-mingw32
prefix=$(sysroot_dir)
if sysroot_complete "$prefix"; then
    echo "The Windows sysroot is ready: $prefix"
    exit 0
fi

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    "$repository_dir/scripts/install-deps.sh"
    local packages=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
        wine64 nsis zip dpkg-dev tcl python3
    )
    local missing=() package
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    if [ "${#missing[@]}" -ne 0 ]; then
        run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# apt-get source needs deb-src lines: the machine's own deb entries, copied as deb-src.
add_source_lines() {
    if apt-get source --print-uris qrencode >/dev/null 2>&1; then
        return
    fi
    local list=/etc/apt/sources.list.d/zorbin-deb-src.sources
    local sources
    sources=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v zorbin-deb-src || true)
    if [ -n "$sources" ]; then
        # shellcheck disable=SC2086
        sed 's/^Types: deb$/Types: deb-src/' $sources | run_as_root tee "$list" >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            run_as_root tee /etc/apt/sources.list.d/zorbin-deb-src.list >/dev/null
    fi
    run_as_root apt-get update
}

downloads="$zorbin_cache/downloads"
work="$zorbin_cache/work-$(basename "$prefix")"

# Unpacks the Debian source package that the installed binary package came from into $work, with
# Debian's patches applied, and prints the folder. A package whose Debian part the archive no longer
# holds is unpacked from its upstream tarball, which it names.
unpack_source_of() {
    local binary=$1 name version upstream dsc
    read -r name version < <(source_of "$binary")
    upstream=${version#*:}
    upstream=${upstream%-*}
    local folder="$work/src/$name-$upstream"
    if [ ! -d "$folder" ]; then
        mkdir -p "$downloads" "$work/src"
        (cd "$downloads" && apt-get source --download-only "$name=$version" >&2) || true
        dsc="$downloads/${name}_${version#*:}.dsc"
        if [ -f "$dsc" ] && dpkg-source -x "$dsc" "$folder.partial" >&2; then
            mv "$folder.partial" "$folder"
        else
            local tarball
            tarball=$(ls "$downloads/${name}_${upstream}.orig.tar."* | grep -v '\.asc$' | head -n 1)
            echo "The archive lacks the Debian part of $name $version: building its upstream $tarball" >&2
            rm -rf "$folder.partial"
            mkdir -p "$folder.partial"
            tar -xf "$tarball" -C "$folder.partial" --strip-components=1
            mv "$folder.partial" "$folder"
        fi
    fi
    echo "$folder"
}

# Runs a step once: a step that finished leaves a stamp, so a second run goes on after it.
step() {
    local name=$1
    shift
    if [ -f "$work/stamps/$name" ]; then
        return
    fi
    echo "== $name ($(date +%T))"
    local started=$SECONDS
    "$@"
    mkdir -p "$work/stamps"
    echo "$((SECONDS - started))" >"$work/stamps/$name"
}

cmake_windows() {
    local source=$1 build=$2
    shift 2
    rm -rf "$build"
    cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repository_dir/cmake/MinGW-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON "$@"
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

build_sqlite() {
    local source build="$work/build/sqlite"
    source=$(unpack_source_of libsqlite3-0)
    rm -rf "$build" && mkdir -p "$build"
    # The single-file sqlite3.c, made by SQLite's own build on this machine (it needs tclsh).
    (cd "$build" && "$source/configure" >/dev/null && make sqlite3.c >/dev/null)
    # The options Debian's libsqlite3 is built with that the working database relies on.
    local options=(-DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS5
        -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_SECURE_DELETE
        -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_THREADSAFE=1)
    mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
    "$triple-gcc-posix" -O2 -shared "${options[@]}" -DSQLITE_API='__declspec(dllexport)' \
        "$build/sqlite3.c" -o "$prefix/bin/libsqlite3-0.dll" \
        -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
    cp "$build/sqlite3.h" "$source/src/sqlite3ext.h" "$prefix/include/"
    local version
    version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$build/sqlite3.h")
    cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
}

build_jpeg() {
    local source
    source=$(unpack_source_of libjpeg62-turbo)
    # Without SIMD: its assembler sources need nasm, and qpdf decodes few JPEG pictures.
    cmake_windows "$source" "$work/build/jpeg" -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DENABLE_STATIC=OFF -DENABLE_SHARED=ON
}

build_qpdf() {
    local source
    source=$(unpack_source_of libqpdf29)
    # This compiler does not reach <cstdint> through qpdf's other headers.
    grep -q '#include <cstdint>' "$source/libqpdf/qpdf/rijndael.h" ||
        sed -i '0,/#include/s//#include <cstdint>\n#include/' "$source/libqpdf/qpdf/rijndael.h"
    # Its build copies the DLLs its program needs from the folders that LIB names.
    local runtime
    runtime=$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")
    LIB="$runtime:$prefix/bin:/usr/$triple/lib" \
        cmake_windows "$source" "$work/build/qpdf" -DREQUIRE_CRYPTO_NATIVE=ON -DUSE_IMPLICIT_CRYPTO=OFF \
        -DBUILD_STATIC_LIBS=OFF -DBUILD_DOC=OFF -DINSTALL_EXAMPLES=OFF -DINSTALL_MANUAL=OFF \
        -DBUILD_TESTING=OFF -DZLIB_ROOT=/usr/$triple
}

build_qrencode() {
    local source
    source=$(unpack_source_of libqrencode4)
    cmake_windows "$source" "$work/build/qrencode" -DWITH_TOOLS=NO -DWITH_TESTS=NO
    # Its build installs the DLL beside the import library; Windows looks for it with the others.
    mv "$prefix/lib/libqrencode.dll" "$prefix/bin/"
}

build_ssh2() {
    local source
    source=$(unpack_source_of libssh2-1)
    # Windows' own crypto (CNG), so no OpenSSL is shipped.
    cmake_windows "$source" "$work/build/ssh2" -DCRYPTO_BACKEND=WinCNG -DENABLE_ZLIB_COMPRESSION=ON \
        -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF
    # Its CMake names the import library liblibssh2.dll.a, while the libssh2.pc it installs links
    # -lssh2; the program finds libssh2 by that .pc.
    cp "$prefix/lib/liblibssh2.dll.a" "$prefix/lib/libssh2.dll.a"
}

build_curl() {
    local source
    source=$(unpack_source_of libcurl4)
    # Windows' own TLS (Schannel) for FTPS and its certificate store; libssh2 for SFTP.
    cmake_windows "$source" "$work/build/curl" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
        -DCURL_USE_LIBSSH2=ON -DCURL_ZLIB=ON -DCURL_DISABLE_LDAP=ON -DUSE_NGHTTP2=OFF \
        -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
        -DENABLE_MANUAL=OFF
}

icu_host="$work/build/icu-host"

# ICU cross-builds with tools built for this machine first.
build_icu_host() {
    local source
    source=$(unpack_source_of libicu72)
    rm -rf "$icu_host" && mkdir -p "$icu_host"
    (cd "$icu_host" && "$source/source/configure" --disable-tests --disable-samples >/dev/null &&
        make -j"$jobs" >/dev/null)
}

# The whole ICU data is about 30 MB; the program needs the Hebrew collation, the windows-1255
# converter and the character properties. icu-data-keep.txt lists what stays, as patterns.
trim_icu_data() {
    local source data="$work/build/icu-data"
    source=$(unpack_source_of libicu72)
    rm -rf "$data" && mkdir -p "$data/out"
    local packaged="$source/source/data/in/icudt72l.dat" whole="$source/whole-data/icudt72l.dat"
    if [ ! -f "$whole" ]; then
        mkdir -p "$(dirname "$whole")"
        cp "$packaged" "$whole"
    fi
    local icupkg="$icu_host/bin/icupkg"
    LD_LIBRARY_PATH="$icu_host/lib" "$icupkg" -l "$whole" -o "$data/all.txt"
    local patterns=() item pattern keep
    mapfile -t patterns < <(grep -v -e '^#' -e '^$' "$windows_dir/icu-data-keep.txt")
    : >"$data/remove.txt"
    while read -r item; do
        keep=no
        for pattern in "${patterns[@]}"; do
            # shellcheck disable=SC2053
            if [[ $item == $pattern ]]; then
                keep=yes
                break
            fi
        done
        [ "$keep" = yes ] || echo "$item" >>"$data/remove.txt"
    done <"$data/all.txt"
    LD_LIBRARY_PATH="$icu_host/lib" "$icupkg" -r "$data/remove.txt" "$whole" "$data/out/icudt72l.dat"
    cp "$data/out/icudt72l.dat" "$packaged"
    echo "ICU data: kept $(($(wc -l <"$data/all.txt") - $(wc -l <"$data/remove.txt"))) of" \
        "$(wc -l <"$data/all.txt") items, $(du -k "$packaged" | cut -f1) KB"
}

build_icu() {
    local source build="$work/build/icu"
    source=$(unpack_source_of libicu72)
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" &&
        CC=$triple-gcc-posix CXX=$triple-g++-posix AR=$triple-ar RANLIB=$triple-ranlib \
            "$source/source/configure" --host=$triple --with-cross-build="$icu_host" \
            --prefix="$prefix" --disable-tests --disable-samples --disable-extras --disable-tools \
            --disable-layoutex >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
}

build_qt() {
    local source
    source=$(unpack_source_of libqt6core6)
    # Debian's qtbase source leaves out Qt's bundled SQLite (the sysroot's is used) and wintab
    # (tablet events stay off). direct2d stays at its default: without it PrintSupport and the
    # windows platform plugin do not link. FreeType (Qt's own) is what the offscreen platform
    # draws text with, on which the tests run without a display.
    local features=(
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF
        -DFEATURE_tabletevent=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
        -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
        -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF
        -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=ON
        -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF
        -DFEATURE_sql_db2=OFF -DINPUT_openssl=no -DFEATURE_pkg_config=OFF
    )
    cmake_windows "$source" "$work/build/qt" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF "${features[@]}"
}

# The compiler's own run-time DLLs, beside the others so that one folder serves Wine and the installer.
copy_compiler_runtime() {
    local dll
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$("$triple-g++-posix" -print-file-name="$dll")" "$prefix/bin/"
    done
    cp /usr/$triple/lib/zlib1.dll "$prefix/bin/"
}

install_packages
add_source_lines
mkdir -p "$prefix" "$work"
started=$SECONDS
export ZORBIN_WINDOWS_SYSROOT="$prefix"
step sqlite build_sqlite
step jpeg build_jpeg
step qrencode build_qrencode
step ssh2 build_ssh2
step curl build_curl
step qpdf build_qpdf
step icu-host build_icu_host
step icu-data trim_icu_data
step icu build_icu
step qt build_qt
step runtime copy_compiler_runtime
{
    echo "built $(date -u +%FT%TZ) on $(nproc) cores in $((SECONDS - started)) s"
    for stamp in "$work"/stamps/*; do echo "$(basename "$stamp") $(cat "$stamp") s"; done
} >"$prefix/.complete"
cat "$prefix/.complete"
rm -rf "$work/build"
echo "The Windows sysroot is ready: $prefix"
