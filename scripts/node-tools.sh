# shellcheck shell=bash
# Sourced by the scripts that run npm tools (check-web-lint.sh, test-web-scripts.sh,
# web-mutation.sh): each tool set's pinned versions are in scripts/NAME/package.json and go into
# .NAME/ (not part of the repository), installed with npm when missing or when the pins changed.
#
#   need_node SCRIPT MAJOR MINOR     exits with 2 and says so without Node.js MAJOR.MINOR or npm
#   node_tools NAME MODULE           installs the set NAME unless MODULE is in it; prints its folder

need_node() {
    if ! node -e "const [major, minor] = process.versions.node.split('.').map(Number);
                  process.exit(major > $2 || (major === $2 && minor >= $3) ? 0 : 1)" 2>/dev/null ||
        ! command -v npm >/dev/null; then
        echo "$1: needs Node.js $2.$3 or later with npm." >&2
        exit 2
    fi
}

node_tools() {
    local pins="scripts/$1/package.json" folder="$PWD/.$1"
    if ! cmp -s "$pins" "$folder/package.json" || [ ! -f "$folder/node_modules/$2/package.json" ]; then
        mkdir -p "$folder"
        cp "$pins" "$folder/"
        (cd "$folder" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
    fi
    echo "$folder"
}
