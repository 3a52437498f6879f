#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives every tracked source file that lacks one the project's SPDX header.

usage: scripts/spdx-headers.py [--check]

Idempotent: a file that already names its licence (anywhere in its first lines) is
left alone, so it can run again after every merge. Files that cannot carry a comment
(images, JSON, the fuzzers' seed inputs) are declared in .reuse/dep5 instead; files of
a kind not listed here are reported and left alone. --check changes nothing and exits 1
when some file lacks its header.
"""
import fnmatch
import pathlib
import subprocess
import sys

# Spelt in two pieces so that REUSE tools reading this file do not take them for its own tags.
TAG = "SPDX-"
COPYRIGHT = TAG + "FileCopyrightText: 2026 The Rovana developers"
LICENCE = TAG + "License-Identifier: GPL-3.0-or-later"

# Comment syntax by file suffix (or whole name): line prefix, and suffix for block styles.
SLASHES = ("// ", "")
HASH = ("# ", "")
MARKUP = ("<!-- ", " -->")
BLOCK = ("/* ", " */")
ROFF = ('.\\" ', "")
STYLES = {
    ".cpp": SLASHES, ".h": SLASHES, ".js": SLASHES,
    ".sh": HASH, ".py": HASH, ".cmake": HASH, "CMakeLists.txt": HASH, ".gitignore": HASH,
    ".clang-format": HASH, ".desktop": HASH, ".ci/run": HASH,
    ".html": MARKUP, ".md": MARKUP, ".xml": MARKUP,
    ".smf": BLOCK, ".css": BLOCK,
    ".1": ROFF,
}
# The first line that must stay first: a script's interpreter, an XML declaration, a
# document type, a man page's preprocessor hint.
KEEP_FIRST = ("#!", "<?xml", "<!DOCTYPE", "<!doctype", "'\\\"")


def style_of(path):
    text = path.as_posix()
    for key, style in STYLES.items():
        if text.endswith(key) and (not key[0].isalpha() or path.name == key):
            return style
    return None


def covered_by_dep5(root):
    """The Files patterns of .reuse/dep5 (their * matches across folders too)."""
    dep5 = root / ".reuse" / "dep5"
    patterns = []
    if dep5.exists():
        in_files = False
        for line in dep5.read_text().splitlines():
            if line.startswith("Files:"):
                patterns += line[len("Files:"):].split()
                in_files = True
            elif in_files and line.startswith(" "):
                patterns += line.split()  # the field goes on
            else:
                in_files = False
    return patterns


def main():
    check = "--check" in sys.argv[1:]
    root = pathlib.Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files", "-z"], cwd=root, capture_output=True, check=True).stdout
    dep5 = covered_by_dep5(root)
    missing, unknown = [], []
    for name in filter(None, files.decode().split("\0")):
        path = root / name
        rel = pathlib.PurePosixPath(name)
        if not path.is_file() or name.startswith("LICENSES/") or name in ("LICENSE", ".reuse/dep5"):
            continue
        if any(fnmatch.fnmatchcase(name, p) for p in dep5):
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            unknown.append(name)
            continue
        if TAG + "License-Identifier:" in "\n".join(text.splitlines()[:15]):
            continue
        style = style_of(rel)
        if style is None:
            unknown.append(name)
            continue
        missing.append(name)
        if check:
            continue
        begin, end = style
        header = f"{begin}{COPYRIGHT}{end}\n{begin}{LICENCE}{end}\n"
        lines = text.splitlines(keepends=True)
        if lines and lines[0].startswith(KEEP_FIRST):
            path.write_text(lines[0] + header + "".join(lines[1:]), encoding="utf-8")
        else:
            path.write_text(header + text, encoding="utf-8")
    verb = "lack" if check else "given"
    print(f"spdx-headers: {len(missing)} file(s) {verb} a header")
    for name in unknown:
        print(f"spdx-headers: no comment style known for {name}; declare it in .reuse/dep5", file=sys.stderr)
    return 1 if (check and missing) or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
