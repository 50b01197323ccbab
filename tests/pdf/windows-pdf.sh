#!/usr/bin/env bash
# The PDF that the Windows build writes, read back here as a reader reads it (the Windows test
# programs cannot start poppler's Linux tools themselves): the demo catalog without sections, its
# first page as pdftotext lays it out against the text the Linux build is held to, every font
# embedded, and the A4 page.
#
#   windows-pdf.sh RUN ZORBIN_CLI_EXE DEMO_FOLDER EXPECTED_TEXT SCRATCH
#
# RUN is the command that runs a Windows program (scripts/windows/wine-run.sh and its options,
# as one word whose parts are separated by "|").
set -euo pipefail
IFS='|' read -r -a run <<<"$1"
cli=$2 demo=$3 expected=$4 scratch=$5

rm -rf "$scratch"
mkdir -p "$scratch"
sed 's/^\[Params\]$/[Params]\nWebSections=0/' "$demo/demo-settings.ini" >"$scratch/plain.ini"
TMPDIR=$scratch "${run[@]}" "$cli" pdf --settings "$scratch/plain.ini" --out "$scratch/plain.pdf" >"$scratch/out.txt"

fail() {
    echo "windows-pdf: $*" >&2
    exit 1
}
[ -s "$scratch/plain.pdf" ] || fail "no PDF written"
pdftotext -layout -f 1 -l 1 "$scratch/plain.pdf" "$scratch/first-page.txt"
diff -u "$expected" "$scratch/first-page.txt" || fail "the first page reads otherwise than the Linux build's"
pdffonts "$scratch/plain.pdf" >"$scratch/fonts.txt"
# Every font embedded (the "emb" column), and the Hebrew faces among them.
awk 'NR > 2 && $(NF - 4) != "yes" { bad = 1 } END { exit bad }' "$scratch/fonts.txt" ||
    fail "a font is not embedded: $(cat "$scratch/fonts.txt")"
grep -Eq 'David|Miriam|Arial|Liberation' "$scratch/fonts.txt" || fail "no Hebrew font: $(cat "$scratch/fonts.txt")"
pdfinfo "$scratch/plain.pdf" | grep -q '595 x 842 pts (A4)' || fail "the pages are not A4"
echo "The Windows build's PDF reads as the Linux build's: $(grep -c . "$scratch/fonts.txt") lines of fonts, all embedded."
