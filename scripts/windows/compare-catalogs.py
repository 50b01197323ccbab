#!/usr/bin/env python3
"""Compares the classic catalog the Windows build wrote with the Linux build's, file by file.

    compare-catalogs.py LINUX_FOLDER WINDOWS_FOLDER WINDOWS_FOLDER_AS_WRITTEN

The two must hold the same files with the same bytes, but for one thing the catalog's own format
makes differ: the pages name the pictures and the pages beside them by their full path in the
output folder, in the platform's own spelling ("/srv/catalog/images/a.png" on Linux,
"C:\\catalog\\images\\a.png" on Windows). Those paths are compared relative to their folder.
Exits 1 and names the first difference of each file that differs.
"""
import pathlib
import re
import sys


def relative_paths(data: bytes, folder: str, separator: str) -> bytes:
    """Replaces every path inside `folder` by "<output>/" and the path below it, with "/"."""
    prefix = re.escape((folder.rstrip(separator) + separator).encode("ascii"))
    rest = rb"([^'\"<>\s]*)"

    def relative(match: re.Match) -> bytes:
        return b"<output>/" + match.group(1).replace(separator.encode("ascii"), b"/")

    return re.sub(prefix + rest, relative, data)


def main() -> int:
    linux, windows, windows_written = sys.argv[1:4]
    linux_root, windows_root = pathlib.Path(linux), pathlib.Path(windows)
    names = sorted(p.relative_to(linux_root) for p in linux_root.rglob("*") if p.is_file())
    windows_names = sorted(p.relative_to(windows_root) for p in windows_root.rglob("*") if p.is_file())
    if names != windows_names:
        print("The two catalogs hold different files:", sorted(set(names) ^ set(windows_names)))
        return 1
    differing = 0
    for name in names:
        ours = relative_paths((linux_root / name).read_bytes(), str(linux_root.resolve()), "/")
        theirs = relative_paths((windows_root / name).read_bytes(), windows_written, "\\")
        if ours != theirs:
            differing += 1
            at = next(i for i, (a, b) in enumerate(zip(ours + b"\0", theirs + b"\0")) if a != b)
            print(f"{name}: differs at byte {at}: {ours[at - 40:at + 40]!r} / {theirs[at - 40:at + 40]!r}")
    if differing:
        return 1
    print(f"The Windows and Linux catalogs are the same: {len(names)} files, byte for byte "
          "but for the output folder's paths in the pages.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
