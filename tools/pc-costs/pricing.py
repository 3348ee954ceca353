"""Tallies turned into time on a profile: the processor's clocks at its
clock rate and every video-memory and port access at its bus's cycle time;
the disk's time for a picture file; and the show's length counted from the
units, scene by scene, as its pacing makes it."""

import math

import timings

RETRACE_PERIOD_MS = 800 * 449 / 25.175e6 * 1000  # the VGA's frame at 70.086 Hz


def nanoseconds(tally, profile):
    cpu = timings.CPUS.index(profile["cpu"])
    ns = tally.clocks[cpu] * 1000.0 / profile["mhz"]
    bus = timings.BUSES[profile["bus"]]
    disk = timings.BUSES["disk"]
    for (kind, width), count in tally.accesses.items():
        if kind.startswith("video"):
            cycle = bus["read"] if kind == "video read" else bus["write"]
            ns += count * cycle * math.ceil(width / bus["width"])
        elif kind.endswith("disk"):
            ns += count * disk["io"] * math.ceil(width / disk["io_width"])
        else:
            ns += count * bus["io"] * math.ceil(width / bus["io_width"])
    return ns


def disk_figures(profile):
    """The drive's time, ns: to reach a file's first sector (the seek, half
    a turn, the floppy's motor), a sector passing under the head, a step to
    the next track; and its sectors per track."""
    d = timings.DISKS[profile["disk"]]
    turn_ms = 60000.0 / d["rpm"]
    return {
        "openNs": (d["seek"] + turn_ms / 2 + d["spin_up"]) * 1e6,
        "sectorNs": turn_ms / d["per_turn"] * 1e6,
        "trackNs": d["track"] * 1e6,
        "sectorsPerTrack": d["sectors"],
    }


def picture_disk_ns(disk, size):
    sectors = math.ceil(size / 512)
    tracks = math.ceil(sectors / disk["sectorsPerTrack"]) - 1
    return disk["openNs"] + sectors * disk["sectorNs"] + tracks * disk["trackNs"]


def _periods(work_ms, interval_ms):
    """Retrace periods that a frame paced by `interval_ms` of waiting takes
    when its work adds `work_ms`: the next retrace after both."""
    return math.floor((work_ms + interval_ms) / RETRACE_PERIOD_MS) + 1 if interval_ms else \
        math.floor(work_ms / RETRACE_PERIOD_MS) + 1


def show_seconds(costs, disk_ns):
    """The show's length on a profile from its unit costs (ms each), scene by
    scene: the computation outside paced loops added to the waits, each
    paced frame the retrace periods its work and waits take."""
    ms = {k: v / 1e6 for k, v in costs.items()}
    p = RETRACE_PERIOD_MS
    call, glyph, port, real = ms["BiosCall"], ms["BiosGlyph"], ms["PortAccess"], ms["RealValue"]
    mode13 = ms["ModeSet256"] + call
    mode03 = ms["ModeSetText"] + call
    picture = (ms["Picture"] + disk_ns / 1e6 + ms["Turn"] + 769 * port)
    wipe = 26 * 75 + 26 * 77 * 2 * call + 25 * 40 * glyph
    scenes = {}
    scenes["title"] = mode13 + 510 * real + ms["Plasma"] + p / 2 + \
        299 * p * _periods(769 * port + 76 * call + 38 * glyph, 0)
    scenes["wipes"] = 3 * wipe
    scenes["stretch"] = mode13 + picture + 1000 + 550 * p * (math.floor((25 + 2 * real + 5 * port) / p) + 1)
    scenes["cycling"] = mode13 + picture + 1000 + 1000 * p * _periods(769 * port + 18 * call + 9 * glyph, 0)
    scenes["pulse"] = mode13 + picture + 1000 + 23200 + 576 * 4 * port + 10 * (2 * call + glyph)
    scenes["end"] = mode03 + 1000 * p * _periods(2 * real + 5 * port, 0) + 765 * ms["ConsoleCharacter"] + mode03
    return sum(scenes.values()) / 1000, {k: v / 1000 for k, v in scenes.items()}
