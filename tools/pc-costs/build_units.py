"""Builds the units: the C units with the period compiler (bcc, 8086 code),
the run-time and the BIOS with nasm, linked by ld86 into one image."""

import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
UNITS = os.path.join(HERE, "units")
C_UNITS = ["plasma.c", "picture.c", "title.c", "reals.c"]
ASM_UNITS = ["runtime.asm", "entries.asm"]


def _run(*command):
    subprocess.run(command, check=True, stdout=subprocess.PIPE)


def build():
    """The program image, the BIOS image and the program's symbols."""
    with tempfile.TemporaryDirectory() as work:
        objects = []
        for name in ASM_UNITS:
            out = os.path.join(work, name + ".o")
            _run("nasm", "-f", "as86", os.path.join(UNITS, name), "-o", out)
            objects.append(out)
        for name in C_UNITS:
            out = os.path.join(work, name + ".o")
            _run("bcc", "-0", "-c", os.path.join(UNITS, name), "-o", out)
            objects.append(out)
        image = os.path.join(work, "units.bin")
        listing = subprocess.run(["ld86", "-0", "-d", "-M", "-T", "0", "-o", image] + objects, check=True,
                                 stdout=subprocess.PIPE, text=True).stdout
        bios = os.path.join(work, "bios.bin")
        _run("nasm", "-f", "bin", os.path.join(UNITS, "bios.asm"), "-o", bios)
        with open(image, "rb") as f:
            program = f.read()
        with open(bios, "rb") as f:
            bios_image = f.read()
    symbols = {}
    for line in listing.splitlines():
        m = re.match(r"\s*\S+\s+(\S+)\s+\d+\s+([0-9a-fA-F]+)\s+R", line)
        if m:
            symbols[m.group(1)] = int(m.group(2), 16)
    return program, bios_image, symbols
