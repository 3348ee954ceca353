"""Published timings of the period PCs: processor clocks per instruction,
bus cycle times and disk drive figures.

Processor clocks are the real-mode figures of the makers' manuals, assuming
cache hits (486, Pentium) or zero-wait-state memory (386SX):
  386: Intel386 SX Microprocessor data sheet (1991), instruction set clock
       count summary; "m" (the next instruction's components) taken as 2.
  486: i486 Microprocessor Programmer's Reference Manual (1990), appendix on
       instruction timings.
  P5:  Pentium Processor Family Developer's Manual, volume 3 (1995),
       instruction timings, with the U/V pairing rules and the branch target
       buffer's prediction.
"""

CPUS = ("386", "486", "P5")

# Clocks per instruction class: (386, 486, Pentium).
CLOCKS = {
    "mov r,r": (2, 1, 1),
    "mov r,m": (4, 1, 1),
    "mov m,r": (2, 1, 1),
    "mov sreg,r": (2, 3, 2),
    "mov sreg,m": (5, 3, 3),
    "mov r,sreg": (2, 3, 1),
    "alu r,r": (2, 1, 1),
    "alu r,m": (6, 2, 2),
    "alu m,r": (7, 3, 3),
    "cmp m,r": (5, 2, 2),
    "inc r": (2, 1, 1),
    "inc m": (6, 3, 3),
    "lea": (2, 1, 1),
    "xchg r,r": (3, 3, 3),
    "cbw": (3, 3, 3),
    "cwd": (2, 3, 2),
    "shift r,imm": (3, 2, 1),
    "shift r,cl": (3, 3, 4),
    "rotate carry r,1": (9, 3, 1),
    "shift m": (7, 4, 3),
    "push r": (2, 1, 1),
    "push m": (5, 4, 2),
    "push sreg": (2, 3, 1),
    "pop r": (4, 1, 1),
    "pop m": (5, 6, 3),
    "pop sreg": (7, 3, 3),
    "pushf": (4, 4, 4),
    "popf": (5, 9, 6),
    "jcc taken": (9, 3, 1),
    "jcc not taken": (3, 1, 1),
    "jmp": (9, 3, 1),
    "call": (9, 3, 1),
    "call m": (12, 5, 2),
    "ret": (12, 5, 2),
    "ret imm": (12, 5, 3),
    "retf imm": (20, 13, 4),
    "loop taken": (13, 7, 5),
    "loop not taken": (11, 6, 6),
    "mul r16": (22, 26, 11),  # the most a multiply takes; see multiply_clocks
    "mul r8": (14, 18, 11),
    "imul r,r,imm": (22, 26, 10),
    "div r16": (22, 24, 25),
    "div r8": (14, 16, 17),
    "idiv r16": (27, 27, 30),
    "idiv r8": (19, 19, 22),
    "in": (13, 14, 7),
    "out": (11, 16, 12),
    "rep ins setup": (13, 16, 11),
    "rep ins element": (6, 8, 3),
    "movs": (7, 7, 4),
    "rep movs setup": (5, 12, 13),
    "rep movs element": (4, 3, 1),
    "stos": (4, 5, 3),
    "rep stos setup": (5, 7, 9),
    "rep stos element": (5, 4, 1),
    "lods": (5, 5, 2),
    "int": (37, 30, 16),
    "iret": (22, 15, 8),
    "flag": (2, 2, 2),
    "interrupt flag": (3, 5, 7),
    "prefix": (0, 1, 1),
}

# An early-out multiply: the 386 takes 9 + max(log2 |multiplier| rounded up,
# 3) clocks; the 486 13 to 26 by the same rule, from 13 for a multiplier
# below 2^3; the Pentium a fixed time.
def multiply_clocks(cpu, multiplier, wide):
    bits = max(abs(multiplier).bit_length(), 3)
    if cpu == "386":
        return 9 + min(bits, 16 if wide else 8)
    if cpu == "486":
        return min(13 + bits - 3, 26 if wide else 18)
    return 11


# Pentium pipes: the instructions that pair in U and in V.
PAIR_U = {"mov", "add", "sub", "and", "or", "xor", "adc", "sbb", "cmp", "test", "inc", "dec", "lea",
          "push", "pop", "nop", "shl", "shr", "sar", "sal"}
PAIR_V = (PAIR_U - {"shl", "shr", "sar", "sal", "adc", "sbb"}) | {"jmp", "call", "jcc"}
MISPREDICT_CLOCKS = 3  # a conditional branch that the buffer predicted wrong

# Bus cycle times in nanoseconds, the time the processor waits for an
# access beyond its own clocks: (memory read, memory write, I/O) for an
# access of the bus's width; a wider access is split into bus-wide cycles.
#  isa8:  the 8-bit ISA slot at 8 MHz: 6 bus clocks (2 and the standard 4
#         wait states) for memory and I/O.
#  isa16: the 16-bit ISA slot at 8.33 MHz: memory 3 bus clocks (1 wait
#         state) and about 1.5 of the VGA's own while it fetches for the
#         display; the VGA's ports decoded as 8-bit I/O, 6 bus clocks.
#  vlb:   the VESA local bus at 33 MHz: writes 4 clocks, reads 6, I/O 6.
#  pci:   PCI at 33 MHz: writes posted, 3 clocks; reads 8; I/O 5.
#  disk:  the hard disk controller's ports on the 16-bit ISA bus at 8.33 MHz,
#         3 bus clocks a 16-bit transfer.
BUSES = {
    "isa8": {"width": 8, "read": 750, "write": 750, "io": 750, "io_width": 8},
    "isa16": {"width": 16, "read": 540, "write": 540, "io": 720, "io_width": 8},
    "vlb": {"width": 32, "read": 180, "write": 120, "io": 180, "io_width": 32},
    "pci": {"width": 32, "read": 240, "write": 90, "io": 150, "io_width": 32},
    "disk": {"width": 16, "read": 360, "write": 360, "io": 360, "io_width": 16},
}

# Disk drives: average seek to the file and a step to the next track in ms,
# revolutions per minute, sectors passing the heads between two steps and
# in a turn; the floppy's motor start beside.
#  hd-1990: a 40 MB IDE drive of 1990 (25 ms seek, 8 ms a track, 3600 rpm,
#           26 sectors a track).
#  hd-1993: a 340 MB IDE drive of 1993 (12 ms, 3 ms, 4500 rpm, 50 sectors).
#  hd-1995: a 1 GB IDE drive of 1995 (10 ms, 2.5 ms, 5400 rpm, 80 sectors).
#  fd-1440: a 1.44 MB 3.5" drive (the file a few tracks from its directory,
#           10 ms; 3 ms a step and 15 ms for the head to settle; 300 rpm; 18
#           sectors a side, both sides read before a step; 400 ms for the
#           motor to reach its speed).
# The hard disks read ahead into their own buffers and the floppy's
# controller reads a track as it passes, so the sectors come at the rate
# they pass under the heads.
DISKS = {
    "hd-1990": {"seek": 25.0, "track": 8.0, "rpm": 3600, "sectors": 26, "per_turn": 26, "spin_up": 0.0},
    "hd-1993": {"seek": 12.0, "track": 3.0, "rpm": 4500, "sectors": 50, "per_turn": 50, "spin_up": 0.0},
    "hd-1995": {"seek": 10.0, "track": 2.5, "rpm": 5400, "sectors": 80, "per_turn": 80, "spin_up": 0.0},
    "fd-1440": {"seek": 10.0, "track": 18.0, "rpm": 300, "sectors": 36, "per_turn": 18, "spin_up": 400.0},
}

# The profiles: processor, clock, the VGA's bus, the disk.
PROFILES = [
    {"name": "386sx-16", "description": "a 16 MHz 386SX, VGA on the 8-bit ISA bus, a 1990 hard disk",
     "cpu": "386", "mhz": 16.0, "bus": "isa8", "disk": "hd-1990"},
    {"name": "386sx-16-floppy", "description": "the 386SX reading the pictures from a 1.44 MB floppy",
     "cpu": "386", "mhz": 16.0, "bus": "isa8", "disk": "fd-1440"},
    {"name": "486dx2-66", "description": "a 66 MHz 486DX2, VGA on the VESA local bus, a 1993 hard disk",
     "cpu": "486", "mhz": 66.67, "bus": "vlb", "disk": "hd-1993"},
    {"name": "486dx2-66-isa", "description": "the 486DX2 with its VGA on the 16-bit ISA bus",
     "cpu": "486", "mhz": 66.67, "bus": "isa16", "disk": "hd-1993"},
    {"name": "pentium-100", "description": "a 100 MHz Pentium, VGA on the PCI bus, a 1995 hard disk",
     "cpu": "P5", "mhz": 100.0, "bus": "pci", "disk": "hd-1995"},
]
