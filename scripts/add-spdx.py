#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Gives each source file of the tree the licence line
`SPDX-License-Identifier: GPL-3.0-or-later` at the top of its first comment, after a script's
`#!` line: C++ sources and headers, Python, shell and CMake files and the Makefile. Files that
have it are left as they are, so the script can run again after merging other branches.

usage: add-spdx.py [--check] [SOURCE_DIR]
  --check  changes nothing: names each source file without the line and fails if there is one
"""
import os
import sys

LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"
# Folders that hold no sources of the project: builds, and what git keeps.
SKIPPED_FOLDERS = {".git", "build"}
COMMENT_BY_SUFFIX = {".cpp": "//", ".h": "//", ".py": "#", ".sh": "#", ".cmake": "#"}
COMMENT_BY_NAME = {"CMakeLists.txt": "#", "Makefile": "#"}


def comment_of(name):
    """How the file's comments start, or None for a file that is no source."""
    if name in COMMENT_BY_NAME:
        return COMMENT_BY_NAME[name]
    return COMMENT_BY_SUFFIX.get(os.path.splitext(name)[1])


def source_files(root):
    for folder, folders, names in os.walk(root):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS and not f.startswith("build-"))
        for name in sorted(names):
            comment = comment_of(name)
            if comment:
                yield os.path.join(folder, name), comment


def licence_line_at(lines):
    """Where the licence line goes: after a #! line."""
    return 1 if lines and lines[0].startswith("#!") else 0


def has_licence(lines, comment):
    at = licence_line_at(lines)
    return len(lines) > at and lines[at].rstrip("\n") == "%s %s" % (comment, LICENCE)


def with_licence(lines, comment):
    """The lines with the licence line first in the first comment: a comment that starts the file
    goes on below it; code is set apart by a blank line."""
    at = licence_line_at(lines)
    rest = lines[at:]
    starts_with_comment = bool(rest) and rest[0].lstrip().startswith(comment)
    added = ["%s %s\n" % (comment, LICENCE)]
    if rest and not starts_with_comment and rest[0].strip():
        added.append("\n")
    return lines[:at] + added + rest


def main():
    arguments = sys.argv[1:]
    check = "--check" in arguments
    folders = [a for a in arguments if a != "--check"]
    if len(folders) > 1:
        sys.exit(__doc__)
    root = folders[0] if folders else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    without = []
    for path, comment in source_files(root):
        with open(path, encoding="utf-8", newline="") as f:
            lines = f.readlines()
        if has_licence(lines, comment):
            continue
        without.append(os.path.relpath(path, root))
        if not check:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.writelines(with_licence(lines, comment))
    if check and without:
        for path in without:
            print("%s: no '%s' line at the top (scripts/add-spdx.py adds it)" % (path, LICENCE))
        sys.exit(1)
    if not check:
        print("added the licence line to %d files" % len(without))


if __name__ == "__main__":
    main()
