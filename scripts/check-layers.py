#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that the folders of src/ keep their layers.

The order is written once, in the comment at the top of src/CMakeLists.txt: chains of folders,
lowest first, joined by "->"; braces hold folders on one level, and a line that starts with
"->" goes on with the chain above it. A folder may use the folders it is reached from.

Fails, naming each offence, when
- a file includes a header of a folder that is not below its own ("folder/File.h"),
- a folder of src/ is missing from the order,
- a library takes sources from more than one folder, or links a velquin library that is not
  the library of a folder below its own.

    scripts/check-layers.py [SRC_DIR]
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LIBRARY = re.compile(r"\b(?:velquin_library|add_library)\(\s*(velquin_\w+)([^)]*)\)")
LINKS = re.compile(r"\btarget_link_libraries\(\s*(velquin_\w+)([^)]*)\)")
ORDER_LINE = re.compile(r"[a-z{},\s>-]+")  # folders, braces and arrows only: no prose
SOURCE_SUFFIXES = (".cpp", ".h")


def layer_order(cmake_text):
    """The folders below each folder, from the comment the file starts with."""
    comment = []
    for line in cmake_text.splitlines():
        if not line.startswith("#"):
            break
        comment.append(line.lstrip("#").strip())
    chains = []
    for line in comment:
        if "->" not in line or not ORDER_LINE.fullmatch(line):
            continue
        if line.startswith("->") and chains:
            chains[-1] += " " + line
        else:
            chains.append(line)

    uses = {}  # folder -> the folders right below it
    for chain in chains:
        levels = [re.findall(r"[a-z]+", part) for part in chain.split("->")]
        levels = [level for level in levels if level]
        for level in levels:
            for folder in level:
                uses.setdefault(folder, set())
        for lower, upper in zip(levels, levels[1:]):
            for folder in upper:
                uses[folder].update(lower)

    below = {}

    def reach(folder, seen):
        for lower in uses[folder]:
            if lower not in seen:
                seen.add(lower)
                reach(lower, seen)
        return seen

    for folder in uses:
        below[folder] = reach(folder, set())
    return below


def include_offences(src, below):
    offences = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in below:
            offences.append(f"src/{folder.name}/: not in the layer order at the top of src/CMakeLists.txt")
            continue
        allowed = below[folder.name] | {folder.name}
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                header = match.group(1)
                if "/" not in header:
                    continue  # beside the file, in its own folder
                used = header.split("/", 1)[0]
                if used not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    offences.append(
                        f"src/{path.relative_to(src)}:{line}: includes {header}, "
                        f"but {used} is not below {folder.name}"
                    )
    return offences


def link_offences(cmake_text, below):
    offences = []
    folder_of = {}
    for target, body in LIBRARY.findall(cmake_text):
        sources = [word for word in body.split() if word.endswith(SOURCE_SUFFIXES)]
        folders = sorted({source.split("/", 1)[0] for source in sources})
        if len(folders) > 1:
            offences.append(f"{target}: takes sources from {', '.join(folders)}; one folder only")
        if folders:
            folder_of[target] = folders[0]
    for target, body in LINKS.findall(cmake_text):
        if target not in folder_of:
            continue  # not a folder's library (the whole core for tests, the programs)
        folder = folder_of[target]
        for used in re.findall(r"\bvelquin_\w+", body):
            if folder_of.get(used) not in below.get(folder, set()):
                offences.append(f"{target}: links {used}, which is not the library of a folder below {folder}")
    return offences


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
    cmake_text = (src / "CMakeLists.txt").read_text(encoding="utf-8")
    below = layer_order(cmake_text)
    if not below:
        print("src/CMakeLists.txt: no layer order in the comment at its top", file=sys.stderr)
        return 1
    offences = include_offences(src, below) + link_offences(cmake_text, below)
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
