#!/usr/bin/env python3
"""Checks that every include in the program's folders follows tools/layers.txt.

Usage: tools/layer_check.py [ROOT]   (prints each include against the layers;
exit 1 then). Test sources (*_test.cc and the *_test_*.h helpers beside them)
may include the test libraries and every layer they test, so they are skipped.
A source in a folder that layers.txt does not name is an error too, so a new
folder gets its place in the order before it gets code.
"""
import pathlib
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
CHECKED_ROOTS = ("app", "services", "platform")


def read_layers(path):
    allowed = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, below = line.partition(":")
        allowed[folder.strip()] = set(below.split())
    return allowed


def is_test_source(name):
    return name.endswith("_test.cc") or "_test_" in name


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    allowed = read_layers(root / "tools" / "layers.txt")
    tracked = subprocess.run(["git", "-C", str(root), "ls-files", "*.cc", "*.h"],
                             capture_output=True, text=True, check=True).stdout.split()
    faults = []
    for name in tracked:
        if not name.startswith(CHECKED_ROOTS) or is_test_source(name):
            continue
        folder = str(pathlib.PurePosixPath(name).parent)
        if folder not in allowed:
            faults.append(f"{name}: the folder {folder} has no line in tools/layers.txt")
            continue
        for included in INCLUDE.findall((root / name).read_text(errors="replace")):
            target = str(pathlib.PurePosixPath(included).parent)
            if target != folder and target not in allowed[folder]:
                faults.append(f"{name}: includes {included}, but {folder} may not use {target}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
