#!/usr/bin/env bash
# Makes the Windows installer dist/zorbin-setup-VERSION-x64.exe (NSIS) and the portable zip
# dist/zorbin-VERSION-x64-portable.zip of the same files: the two programs, every DLL they load
# (found by walking their imports), Qt's plugins, the demo database and the manual. Builds the
# programs first (scripts/windows/build.sh, into build-windows/ or $BUILD_DIR); needs the sysroot
# of scripts/windows/build-sysroot.sh.
set -euo pipefail
source "$(dirname "$0")/sysroot.sh"
cd "$repository_dir"

triple=x86_64-w64-mingw32
sysroot=$(sysroot_dir)
if ! sysroot_complete "$sysroot"; then
    echo "The Windows libraries are not built for this checkout ($sysroot):" \
        "run scripts/windows/build-sysroot.sh first." >&2
    exit 1
fi
scripts/windows/install-deps.sh

build_dir=${BUILD_DIR:-build-windows}
BUILD_DIR=$build_dir BUILD_TARGETS="zorbin zorbin-cli" scripts/windows/build.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
# Not "package": the build keeps its manual pages there.
stage_root="$build_dir/installer"
stage="$stage_root/Zorbin-$version"
rm -rf "$stage_root"
mkdir -p "$stage"

# --- the programs and Qt's plugins
cp "$build_dir/src/app/zorbin.exe" "$build_dir/src/cli/zorbin-cli.exe" "$stage/"
plugins=(
    platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
    sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll
    imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll
)
for plugin in "${plugins[@]}"; do
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$sysroot/plugins/$plugin" "$stage/$plugin"
done

# --- every DLL they import that is not Windows' own, and the DLLs those import
runtime_dir=$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")
dll_folders=("$sysroot/bin" "$runtime_dir" "/usr/$triple/lib")
imports_of() {
    "$triple-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'
}
find_dll() {
    local folder
    for folder in "${dll_folders[@]}"; do
        if [ -f "$folder/$1" ]; then
            echo "$folder/$1"
            return
        fi
    done
}
pending=("$stage"/*.exe "$stage"/*/*.dll)
while [ "${#pending[@]}" -ne 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        found=$(find_dll "$dll")
        [ -n "$found" ] || continue # one of Windows' own
        cp "$found" "$stage/$dll"
        pending+=("$stage/$dll")
    done < <(imports_of "$file")
done
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec "$triple-strip" --strip-unneeded {} +

# --- the demo, naming its files relative to its folder, since the user chooses where it goes
bash demo/make-demo-db.sh --refer-to . "$stage/demo" >/dev/null

# --- the manual: the manual pages as HTML, under a page that says where Windows keeps things
mkdir -p "$stage/doc"
for page in zorbin zorbin-cli; do
    sed -e "s|@PROJECT_VERSION@|$version|g" \
        -e 's|@ZORBIN_DEMO_INSTALL_DIR@|the demo folder of the installation|g' "data/man/$page.1" |
        groff -man -Thtml -P -l -P -r >"$stage/doc/$page.html"
done
sed "s|@PROJECT_VERSION@|$version|g" data/windows/manual.html.in >"$stage/doc/manual.html"

# --- the lists of files for the installer and its uninstaller
lists="$stage_root/lists"
mkdir -p "$lists"
(
    cd "$stage"
    find . -type d | sort | sed 's|^\./\?||' | while read -r folder; do
        echo "SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\""
        find "./${folder:-.}" -maxdepth 1 -type f | sort | while read -r file; do
            echo "File \"$PWD/${file#./}\""
        done
    done
) >"$lists/install.nsh"
(
    cd "$stage"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g' | while read -r file; do
        echo "Delete \"\$INSTDIR\\$file\""
    done
    # The folders deepest first; RMDir leaves a folder that still holds something of the user's.
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g' | while read -r folder; do
        echo "RMDir \"\$INSTDIR\\$folder\""
    done
) >"$lists/remove.nsh"
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$stage_root/installed-files.txt"

# --- the installer and the portable zip
mkdir -p dist
installer="dist/zorbin-setup-$version-x64.exe"
portable="dist/zorbin-$version-x64-portable.zip"
rm -f "$installer" "$portable"
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DSIZE_KB="$size_kb" -DICON="$PWD/$build_dir/windows/zorbin.ico" \
    -DOUTFILE="$PWD/$installer" -DINSTALL_LIST="$PWD/$lists/install.nsh" \
    -DREMOVE_LIST="$PWD/$lists/remove.nsh" data/windows/installer.nsi
(cd "$stage_root" && zip -qr -X "$OLDPWD/$portable" "Zorbin-$version")
echo "$installer ($(du -h "$installer" | cut -f1)), $portable ($(du -h "$portable" | cut -f1)):" \
    "$(wc -l <"$stage_root/installed-files.txt") files"
