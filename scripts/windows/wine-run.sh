#!/usr/bin/env bash
# Runs a Windows program of a build under Wine: ctest's CMAKE_CROSSCOMPILING_EMULATOR for the
# Windows build (see cmake/MinGW-w64-x86_64.cmake).
#
#   wine-run.sh --prefix WINEPREFIX --path DLL_FOLDERS PROGRAM [ARGUMENTS...]
#
# The temporary folder that ctest gives a test (TMPDIR) becomes the program's TEMP, as a Windows
# user's own temporary folder is: Wine sets TEMP itself, the same for every program in a prefix,
# and test programs that run at once must not share the working database in it.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

while [ $# -gt 0 ]; do
    case "$1" in
        --prefix) prefix=$2; shift 2 ;;
        # Wine shows the machine's root folder as the drive Z:.
        --path) export WINEPATH="Z:${2//\//\\}"; shift 2 ;;
        *) break ;;
    esac
done
wine_prepare "${prefix:?wine-run.sh needs --prefix}"

# The PostgreSQL test server's port reaches libpq (behind Wine's ODBC, in unixODBC) only through
# the environment Wine starts with: a Windows program's own changes to its environment stay on the
# Windows side.
fixture=${ZORBIN_POSTGRES_FIXTURE:-}/fixture.ini
if [ -n "${ZORBIN_POSTGRES_FIXTURE:-}" ] && [ -f "$fixture" ]; then
    PGPORT=$(sed -n 's/^port=//p' "$fixture")
    export PGPORT
fi

program=$1
shift
if [ -z "${TMPDIR:-}" ]; then
    exec "$wine" "$program" "$@"
fi
# Through a batch file: cmd reads its own command line, which Wine's quoting of arguments breaks.
batch="$TMPDIR/wine-run-$$.cmd"
trap 'rm -f "$batch"' EXIT
temp=$(windows_path "$TMPDIR")
{
    printf '@set TEMP=%s\r\n@set TMP=%s\r\n' "$temp" "$temp"
    printf '@"%s"' "$(windows_path "$program")"
    for argument in "$@"; do
        printf ' "%s"' "${argument//%/%%}"
    done
    printf '\r\n@exit /b %%errorlevel%%\r\n'
} >"$batch"
"$wine" cmd /c "$(windows_path "$batch")"
