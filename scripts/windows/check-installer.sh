#!/usr/bin/env bash
# Checks the Windows installer under Wine, as a shop would use it, in a fresh Wine prefix: a
# silent installation for the user, the demo catalog from the installed program (the same files
# as the Linux build writes, see docs/windows.md), the desktop program staying up in a window, and
# a silent removal that takes every installed file and leaves the user's settings and files.
#
#   check-installer.sh LINUX_CLI [--screenshot FILE]
#
# LINUX_CLI is the Linux build's zorbin-cli, whose demo catalog is the reference. Run
# scripts/windows/package.sh first. --screenshot also saves the settings page as Wine shows it.
set -euo pipefail
source "$(dirname "$0")/sysroot.sh"
source "$windows_dir/wine-env.sh"
cd "$repository_dir"

linux_cli=$(realpath "$1")
shift
screenshot=""
if [ "${1:-}" = --screenshot ]; then
    screenshot=$(realpath -m "$2")
fi

version=$(sed -n 's/^project(Zorbin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
installer="$PWD/dist/zorbin-setup-$version-x64.exe"
file_list="$PWD/${BUILD_DIR:-build-windows}/installer/installed-files.txt"
[ -f "$installer" ] && [ -f "$file_list" ] || {
    echo "No installer for $version: run scripts/windows/package.sh first." >&2
    exit 1
}

scratch=$(mktemp -d)
cleanup() {
    WINEPREFIX="$scratch/wine" "$wineserver" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "check-installer: $*" >&2
    exit 1
}

export WINEPREFIX="$scratch/wine"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
install_dir="$user_dir/AppData/Local/Programs/Zorbin"
menu_dir="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorbin"

echo "== installing silently for the user"
"$wine" "$installer" /S
"$wineserver" -w
while read -r file; do
    [ -f "$install_dir/$file" ] || fail "not installed: $file"
done <"$file_list"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu_dir/Zorbin.lnk" ] && [ -f "$menu_dir/מדריך Zorbin.lnk" ] || fail "no Start-menu entries"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorbin' /v DisplayVersion 2>/dev/null |
    grep -q "$version" || fail "not listed among the installed programs"
echo "installed $(wc -l <"$file_list") files into $install_dir"

echo "== the demo catalog of the installed program, against the Linux build's"
(cd "$scratch" && "$wine" "$install_dir/zorbin-cli.exe" demo --out 'C:\demo-catalog' >"$scratch/demo.out")
mkdir -p "$scratch/linux"
(cd "$scratch/linux" && ZORBIN_DEMO_DIR='' "$linux_cli" demo --out "$scratch/linux/catalog" >/dev/null)
python3 "$windows_dir/compare-catalogs.py" "$scratch/linux/catalog" "$WINEPREFIX/drive_c/demo-catalog" \
    'C:\demo-catalog'

echo "== the desktop program starts and stays up"
# Wine's desktop process of the steps before has no display: a session of its own under Xvfb.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0" "$1/zorbin.exe" -platform windows &
    program=$!
    sleep 15
    kill -0 "$program" || { wait "$program"; echo "zorbin.exe ended with status $?" >&2; exit 1; }
    if [ -n "$2" ]; then import -window root "$2"; fi
    "$3" -k
' "$wine" "$install_dir" "$screenshot" "$wineserver"
[ -z "$screenshot" ] || echo "screenshot: $screenshot"

echo "== removing silently: the installed files go, the user's settings and files stay"
"$wine" reg add 'HKCU\Software\VB and VBA Program Settings\Zorbin\Params' /v Rows /d 4 /f >/dev/null 2>&1
echo "the user's own notes" >"$install_dir/notes.txt"
"$wine" "$install_dir/uninstall.exe" /S
"$wineserver" -w
left=()
while read -r file; do
    [ ! -e "$install_dir/$file" ] || left+=("$file")
done <"$file_list"
[ ! -e "$install_dir/uninstall.exe" ] || left+=(uninstall.exe)
[ "${#left[@]}" -eq 0 ] || fail "left behind: ${left[*]}"
[ ! -e "$menu_dir" ] || fail "the Start-menu folder is still there"
[ -f "$install_dir/notes.txt" ] || fail "the user's file in the installation folder went too"
[ -d "$WINEPREFIX/drive_c/demo-catalog" ] || fail "the demo catalog the user wrote went too"
"$wine" reg query 'HKCU\Software\VB and VBA Program Settings\Zorbin\Params' /v Rows >/dev/null 2>&1 ||
    fail "the user's settings went"
if "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorbin' >/dev/null 2>&1; then
    fail "still listed among the installed programs"
fi
echo "The installer installed, ran and was removed, leaving only what the user made."
