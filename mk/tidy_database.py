#!/usr/bin/env python3
"""Writes OUT_DIR/compile_commands.json: BUILD_DIR's compile commands with each
unit of a unity build given as the files it includes, each compiled on its
own as the unit's command compiles it, for clang-tidy, which checks a file
only where it is the one compiled.
Usage: tidy_database.py BUILD_DIR OUT_DIR"""
import json
import os
import re
import sys

build, out = sys.argv[1], sys.argv[2]
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)
included = re.compile(r'^#include "(.+)"$', re.MULTILINE)
files = []
for entry in entries:
    unit = entry["file"]
    if "/Unity/unity_" not in unit:
        files.append(entry)
        continue
    with open(unit) as f:
        sources = included.findall(f.read())
    for source in sources:
        files.append(dict(entry, file=source, command=entry["command"].replace(unit, source)))
os.makedirs(out, exist_ok=True)
with open(os.path.join(out, "compile_commands.json"), "w") as f:
    json.dump(files, f, indent=1)
