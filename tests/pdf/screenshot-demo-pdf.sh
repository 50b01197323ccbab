#!/usr/bin/env bash
# Writes the demo catalog as a PDF, its items linked to a web catalog at an example address, and
# pictures of its cover, its contents page and its first section's first page at 70 dpi.
#
# Usage: tests/pdf/screenshot-demo-pdf.sh [FOLDER]   (default docs/screenshots: pdf-cover.png,
#        pdf-contents.png, pdf-section.png)
# Needs a build (BUILD_DIR, default build) and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
folder=${1:-docs/screenshots}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's|^\[Params\]$|[Params]\nSiteAddress=https://shop.example.co.il/catalog|' \
    "$build/demo/demo-settings.ini" >"$work/settings.ini"
# A temporary folder of its own, so that the demo's working database stays out of the user's.
TMPDIR="$work" "$build/src/cli/zorbin-cli" pdf --settings "$work/settings.ini" --out "$work/demo.pdf" \
    >/dev/null 2>&1
for page in 1:pdf-cover 2:pdf-contents 3:pdf-section; do
    pdftoppm -png -r 70 -f "${page%%:*}" -l "${page%%:*}" -singlefile "$work/demo.pdf" "$folder/${page#*:}"
    echo "$folder/${page#*:}.png"
done
