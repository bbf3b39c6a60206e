#!/usr/bin/env python3
"""Fails on any include that runs against the layering of src/.

    python3 tools/check_includes.py [SRC_DIR]

A folder includes its own files and the folders below it, never one beside it or above:

    app -> backends -> defs -> screens (play, levelselect, menus) -> promo -> ui -> game -> state
        -> platform, engine

Each backend includes no other backend, and only the backends include SDL or the browser's
headers. An include of a folder the list does not know fails too, so a new folder is placed in
the layering when it is made.

Outside the runtime, an entity's number is named by a declared Field constant, never by a string
literal, so that a misspelt name cannot make a new number worth 0.
"""
import os
import re
import sys

# Rank of each folder: a file may include a folder of lower rank, or its own folder.
RANKS = {
    "app": 8,
    "backends": 7,
    "defs": 6,
    "play": 5,
    "levelselect": 5,
    "menus": 5,
    "promo": 4,
    "ui": 3,
    "game": 2,
    "state": 1,
    "platform": 0,
    "engine": 0,
}
PLATFORM_HEADERS = re.compile(r"^(SDL|SDL2/|emscripten|sl_web)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LITERAL_FIELD = re.compile(r'\bnum\(\s*"')


def folder_of(path):
    """The layering folder of a path under src/: 'play', or 'backends/sdl' for a backend."""
    parts = path.split("/")
    if parts[0] == "backends" and len(parts) > 2:
        return "backends/" + parts[1]
    return parts[0]


def rank(folder):
    return RANKS.get(folder.split("/")[0])


def check(src):
    faults = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".h")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            here = folder_of(rel)
            if rank(here) is None:
                faults.append(f"{rel}: folder {here} is not in the layering (tools/check_includes.py)")
                continue
            with open(full, encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    if here != "engine" and LITERAL_FIELD.search(line):
                        faults.append(f"{rel}:{n}: name the entity's number by a declared Field")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, target = m.groups()
                    where = f"{rel}:{n}: {line.strip()}"
                    if quote == "<":
                        if PLATFORM_HEADERS.match(target) and not here.startswith("backends"):
                            faults.append(f"{where}: only a backend includes platform headers")
                        continue
                    if "/" not in target:
                        faults.append(f"{where}: name the folder (folder/file)")
                        continue
                    there = folder_of(target)
                    if rank(there) is None:
                        faults.append(f"{where}: folder {there} is not in the layering")
                    elif there == here:
                        continue
                    elif rank(there) >= rank(here):
                        faults.append(f"{where}: {here} may not include {there}")
    return faults


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    faults = check(src)
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f"check_includes: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
