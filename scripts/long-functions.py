#!/usr/bin/env python3
"""Lists the functions of src/ longer than a limit (60 lines unless given), longest first, from the
signature to the closing brace. It reads the layout .clang-format makes: a function's body opens
with a brace alone on its line and closes with one at the same indentation.

Usage: scripts/long-functions.py [LIMIT] [--fail-over N]
The exit status is 1 when a function is longer than N lines (with --fail-over), else 0."""
import pathlib
import re
import sys

TYPE_START = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|union|enum)\b")


def signature_start(lines, brace):
    """The first line of the declaration that the brace at `brace` opens."""
    start = brace
    while start > 0:
        above = lines[start - 1].strip()
        if not above or above.endswith((";", "}", "{")) or above.startswith(("//", "#")) or above.endswith(":"):
            break
        start -= 1
    return start


def functions(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    for number, line in enumerate(lines):
        if line.strip() != "{":
            continue
        indent = line[: len(line) - len(line.lstrip())]
        start = signature_start(lines, number)
        if start == number or TYPE_START.match(lines[start]):
            continue
        end = next((i for i in range(number + 1, len(lines)) if lines[i].rstrip() in (indent + "}", indent + "};")),
                   None)
        if end is not None:
            yield start, end - start + 1, lines[start].strip()


def main():
    arguments = sys.argv[1:]
    fail_over = None
    if "--fail-over" in arguments:
        at = arguments.index("--fail-over")
        fail_over = int(arguments[at + 1])
        del arguments[at : at + 2]
    limit = int(arguments[0]) if arguments else 60
    root = pathlib.Path(__file__).resolve().parent.parent
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            for start, length, signature in functions(path):
                if length > limit:
                    found.append((length, f"{path.relative_to(root)}:{start + 1}", signature))
    for length, place, signature in sorted(found, reverse=True):
        print(f"{length:4} {place}  {signature}")
    if fail_over is not None and any(length > fail_over for length, _, _ in found):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
