#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""folder_loops.py SRC: prints which folders of SRC include which, and fails on a loop.

A folder is a directory of SRC with a CMakeLists.txt of its own (a library); a file belongs to
the deepest such folder that holds it, and an include "a/b/Name.h" to the deepest folder that
"a/b" lies in."""
import os
import re
import sys

src = sys.argv[1]
folders = sorted(
    os.path.relpath(d, src) for d, _, files in os.walk(src) if "CMakeLists.txt" in files and d != src
)


def folder_of(path):
    owners = [f for f in folders if path == f or path.startswith(f + "/")]
    return max(owners, key=len) if owners else None


include = re.compile(r'\s*#\s*include\s*"([^"]+)"')
edges = {f: set() for f in folders}
for directory, _, files in os.walk(src):
    here = folder_of(os.path.relpath(directory, src))
    for name in files:
        if here is None or not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(directory, name), errors="replace") as source:
            for line in source:
                match = include.match(line)
                there = match and folder_of(os.path.dirname(match.group(1)))
                if there and there != here:
                    edges[here].add(there)

for folder in folders:
    print(f"{folder:20} -> {', '.join(sorted(edges[folder])) or '-'}")

state = {}


def loop_from(folder, path):
    state[folder] = "open"
    for there in sorted(edges[folder]):
        if state.get(there) == "open":
            return path[path.index(there):] + [there]
        if there not in state:
            found = loop_from(there, path + [there])
            if found:
                return found
    state[folder] = "done"
    return None


for folder in folders:
    if folder not in state:
        found = loop_from(folder, [folder])
        if found:
            print("loop: " + " -> ".join(found))
            sys.exit(1)
print("no loop between folders")
