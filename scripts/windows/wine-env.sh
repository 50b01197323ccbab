# shellcheck shell=bash
# Sourced by the Windows scripts: Wine set up to run the Windows programs of a build.
#
#   wine_prepare PREFIX   makes the Wine prefix PREFIX once (a fresh Windows user's folders and
#                         registry) and starts its server; later calls only check it
#   wine_run ARGS...      runs a Windows program in $WINEPREFIX
#   windows_path PATH     PATH as the Windows programs see it (Z:\...)
#
# The sysroot's DLLs (Qt, ICU, the compiler's run-time) are on WINEPATH; nothing is installed into
# the prefix. Wine drops variables whose names start with QT_ from the environment it hands a
# Windows program, so the prefix's own environment (HKCU\Environment) sets Qt's offscreen
# platform, so that the programs run without a display, QtTest's log to standard error, and the
# folder where that platform finds fonts (it reads no system fonts), the regular expressions
# without their JIT as the programs set it for themselves: this machine's DejaVu,
# Liberation and culmus fonts, linked into the prefix. A program that needs a window says
# -platform windows on its command line.

wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine_prepare() {
    export WINEPREFIX=$1
    mkdir -p "$(dirname "$WINEPREFIX")"
    # The server outlives the programs of one run (starting it takes seconds), with nothing of
    # theirs open: a server that a program started would hold its output open, and whoever reads
    # that output to its end would wait for the server to go.
    "$wineserver" -p60 </dev/null >/dev/null 2>&1 || true # already running
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.zorbin-prefix-3" ]; then
            rm -rf "$WINEPREFIX"
            "$wine" wineboot --init >/dev/null 2>&1
            "$wine" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
            # QtTest's log goes to the debugger's channel unless told otherwise (Wine's console
            # looks to it like none): to standard error, where ctest reads it.
            "$wine" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1
            # The test programs as the programs themselves (prepareProcess): without the regular
            # expressions' JIT, whose thread_local stack crashes a std::thread at its end.
            "$wine" reg add 'HKCU\Environment' /v QT_ENABLE_REGEXP_JIT /d 0 /f >/dev/null 2>&1
            mkdir -p "$WINEPREFIX/fonts"
            ln -sf /usr/share/fonts/truetype/{dejavu,liberation2,culmus}/*.[ot]tf "$WINEPREFIX/fonts/"
            "$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(windows_path "$WINEPREFIX/fonts")" /f >/dev/null 2>&1
            "$wineserver" -w
            touch "$WINEPREFIX/.zorbin-prefix-3"
        fi
    ) 9>"$WINEPREFIX.lock"
    # Wine's own services start with the first program and inherit its output: started here,
    # they hold nothing of the program's that runs next.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
}

wine_run() {
    "$wine" "$@"
}

windows_path() {
    "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'
}
