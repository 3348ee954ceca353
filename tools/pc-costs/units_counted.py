"""Each unit of the show's work run and counted: the figures that the
machine charges, and the end-to-end counts that they are checked against."""

import counter

GLYPHS_PER_TITLE_FRAME = 38  # 23 items of 1 to 7 characters
CALLS_PER_TITLE_FRAME = 2 * GLYPHS_PER_TITLE_FRAME
PICTURE_BYTES = 65078


class Figure:
    """A unit's tally per occurrence, how many occurrences it was taken
    from, and what it is."""

    def __init__(self, tally, count, origin):
        self.tally = tally.scaled(1.0 / count) if count else tally
        self.count = count
        self.origin = origin


def _plasma(m):
    m.track("DrawPlasma")
    m.track("PlasmaValue")
    kinds = {k: counter.Tally() for k in ("stop", "region", "value")}
    counts = dict.fromkeys(kinds, 0)

    def returned(frame, _parent):
        kind = "value" if frame.name == "PlasmaValue" else ("region" if frame.calls else "stop")
        kinds[kind].merge(frame.tally)
        counts[kind] += 1

    m.on_return = returned
    root = m.call("DrawPlasma", 1, 1, 319, 199)
    m.on_return = None
    whole = counter.Tally()
    for t in kinds.values():
        whole.merge(t)
    whole.merge(root.tally)
    return {
        "PlasmaRegionStop": Figure(kinds["stop"], counts["stop"], "DrawPlasma calls that stop at the size test, "
                                   "%d in the fill of DrawPlasma(1, 1, 319, 199)" % counts["stop"]),
        "PlasmaRegion": Figure(kinds["region"], counts["region"], "DrawPlasma calls that go on, %d in the fill, "
                               "their own code (the corners and midpoints read, the spread, the calls)"
                               % counts["region"]),
        "PlasmaValue": Figure(kinds["value"], counts["value"], "PlasmaValue with RandomBelow and the 32-bit "
                              "division, %d in the fill" % counts["value"]),
    }, whole, counts


def _picture(m):
    names = ("ReadHeader", "ReadPalette", "ReadPixels", "TakeByte", "FillBuffer", "CheckRead")
    for name in names:
        m.track(name)
    tallies = {name: counter.Tally() for name in names}
    counts = dict.fromkeys(names, 0)

    def returned(frame, _parent):
        tallies[frame.name].merge(frame.tally)
        counts[frame.name] += 1

    m.on_return = returned
    m.port_values = {0x1F7: 0x58}  # the disk controller ready, its data waiting
    whole = counter.Tally()
    for unit in ("ReadHeader", "ReadPalette", "ReadPixels"):
        whole.merge(m.call(unit).tally)
    m.on_return = None
    for t in tallies.values():
        whole.merge(t)
    taken = counter.Tally()
    for name in ("TakeByte", "CheckRead", "ReadHeader"):
        taken.merge(tallies[name])
    blocks = counts["FillBuffer"]
    return {
        "ByteTaken": Figure(taken, counts["TakeByte"], "a byte taken from the run-time's 128-byte buffer with the "
                            "caller's I/O check, of the %d of a picture" % counts["TakeByte"]),
        "DosBlockRead": Figure(tallies["FillBuffer"], blocks, "INT 21h function 3Fh for a 128-byte block, "
                               "%d a picture, every fourth with its sector taken from the disk controller"
                               % blocks),
        "PaletteEntry": Figure(tallies["ReadPalette"], 256, "a colour table entry converted and stored"),
        "PicturePixel": Figure(tallies["ReadPixels"], 64000, "a pixel byte stored on the screen"),
    }, whole


def _flip(m):
    root = m.call("FlipPicture")
    return {"PixelExchange": Figure(root.tally, 32000, "an exchange of FlipPicture: both indices, two "
                                    "bytes read and written crosswise")}, root.tally


def _title(m):
    upload = m.call("UploadRotatedPalette").tally
    cursor = m.call("PlaceCursor", 6, 5).tally
    glyph = m.call("PutGlyph", ord("M"), 40, 41).tally
    text = m.call("DrawTitleText").tally
    glyph_own = glyph.minus(cursor)
    call = text.minus(glyph_own.scaled(GLYPHS_PER_TITLE_FRAME))
    frame = counter.Tally()
    frame.merge(upload)
    frame.merge(text)
    return {
        "BiosCall": Figure(call, CALLS_PER_TITLE_FRAME, "a BIOS video call (INT 10h: entry, dispatch, the "
                           "function's own work for a cursor, return) with the text writer's share of it, from "
                           "the title frame's %d calls" % CALLS_PER_TITLE_FRAME),
        "BiosGlyph": Figure(glyph_own, 1, "a character written by INT 10h function 0Ah in the 256-colour "
                            "mode beyond the call: the glyph found, 64 dots tested and stored"),
        "PortAccess": Figure(upload, 769, "a port access as the show makes it: the OUT with its operands, "
                             "from UploadRotatedPalette's 769"),
    }, frame


def _reals(m):
    m.poke("_PhaseCounter", (170).to_bytes(2, "little"))
    root = m.call("StretchValues")
    return {"RealValue": Figure(root.tally, 2, "half the stretch frame's two values: g * pi / 32 formed, "
                                "a sine (or an arctangent) and its scaling and rounding, in software reals")}, \
        root.tally


def _console(m):
    return {
        "ConsoleCharacter": Figure(m.call("ConsoleCharacter", ord("A")).tally, 1,
                                   "a character the run-time's console stores in the text page"),
        "ConsoleScroll": Figure(m.call("ConsoleScroll").tally, 1,
                                "the console's page moved up a row by REP MOVSW, the last row blanked"),
    }


def _mode_sets(m):
    steps = {}
    for mode in (0x03, 0x13):
        root = m.call("SetMode", mode)
        found = dict(root.steps)
        registers = counter.Tally()
        registers.merge(found["registers"])
        done = found.pop("done")
        font = found.get("font", counter.Tally())
        font.merge(done)
        steps[mode] = {"registers": registers, "dac": found["dac"], "clear": found["clear"], "font": font}
    return steps


def count_all(machine):
    """Every unit counted: the figures by unit name, the mode sets' steps,
    and the end-to-end tallies of the plasma, a picture's reading, its
    turning, the title frame and the stretch frame's values."""
    figures = {}
    ends = {}
    mode_sets = _mode_sets(machine)  # and the 256-colour mode set for the rest
    plasma, ends["plasma"], plasma_counts = _plasma(machine)
    figures.update(plasma)
    picture, ends["picture"] = _picture(machine)
    figures.update(picture)
    flip, ends["turn"] = _flip(machine)
    figures.update(flip)
    title, ends["title frame"] = _title(machine)
    figures.update(title)
    reals, ends["stretch values"] = _reals(machine)
    figures.update(reals)
    figures.update(_console(machine))
    return figures, mode_sets, ends, plasma_counts
