// Video memory as the VGA's four planes, which the 256-colour and the text
// mode both address, and a mode set in the BIOS's order, each step seen on
// the lines drawn after it.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/dos/vga_routines.h"
#include "machine/state/pc_profiles.h"
#include "support/test_machine.h"

namespace {

// A byte written at A000h:a in the 256-colour mode is byte a of plane
// a mod 4: a character of text mode when it falls in plane 0 at an offset
// text mode uses for characters, a font byte in plane 2, else nothing that
// text mode reads.
TEST(VideoPlanes, AGraphicsByteIsWhereTheChainedModePutsIt) {
  struct Case {
    uint32_t address;
    int textByte;   // the text-mode byte it is, or -1
    int fontGlyph;  // or the glyph of plane 2 it is part of, at row fontRow
    int fontRow;
  };
  const Case cases[] = {
      {0x0000, 0, -1, 0},        // plane 0, offset 0: cell 0's character
      {0x0004, 4, -1, 0},        // cell 2's character
      {0x7FFC, 0x7FFC, -1, 0},   // the last cell's character
      {0x0001, -1, -1, 0},       // plane 1 at an odd offset: no attribute
      {0x0002, -1, 0, 2},        // plane 2: glyph 0, row 2
      {0x0046, -1, 2, 6},        // glyph 2 (at 64), row 6
      {0x0003, -1, -1, 0},       // plane 3: unused by text mode
      {0x8000, -1, -1, 0},       // plane 0 past the text buffer
  };
  for (const Case& c : cases) {
    TestMachine machine;
    SetVideoMode(0x13);
    VgaState& vga = CurrentState().vga;
    const VgaState before = vga;
    vga.graphics[c.address] = 0xA5;
    int changedText = -1, changedGlyph = -1, changedRow = -1;
    for (size_t t = 0; t < kTextMemorySize; ++t) {
      if (vga.text()[t] != before.text()[t]) changedText = int(t);
    }
    for (uint32_t glyph = 0; glyph < 256; ++glyph) {
      for (uint32_t row = 0; row < kFontSlotSize; ++row) {
        if (PlaneByte(vga, 2, glyph * kFontSlotSize + row) != PlaneByte(before, 2, glyph * kFontSlotSize + row)) {
          changedGlyph = int(glyph);
          changedRow = int(row);
        }
      }
    }
    EXPECT_EQ(changedText, c.textByte) << std::hex << c.address;
    EXPECT_EQ(changedGlyph, c.fontGlyph) << std::hex << c.address;
    if (c.fontGlyph >= 0) {
      EXPECT_EQ(changedRow, c.fontRow) << std::hex << c.address;
    }
    if (c.textByte >= 0) {
      EXPECT_EQ(vga.text()[size_t(c.textByte)], 0xA5);
    }
  }
}

// Text mode reads what the 256-colour mode left: a set that keeps memory
// shows the pixels of plane 0 as characters and loads the font, and the
// attributes are those of the text page before.
TEST(VideoPlanes, ATextScreenOverOldGraphicsMemoryShowsItsBytesAsCells) {
  TestMachine machine;
  machine.sink.keepFrames = true;
  SetVideoMode(0x13);
  CurrentState().vga.graphics.fill(0xDB);  // the full block, as a character
  SetVideoMode(0x83);
  WaitForRetrace();
  const Image& frame = machine.sink.frames.back();
  ASSERT_EQ(frame.width, 720);
  const uint32_t grey = 0xAAAAAA, black = 0;
  // Row 1 (below the cursor): even cells full blocks in attribute 07h, odd
  // cells the spaces of the page before.
  for (int cell = 0; cell < 80; ++cell) {
    for (int y = 16; y < 32; ++y) {
      for (int x = cell * 9 + 1; x < cell * 9 + 8; ++x) {
        ASSERT_EQ(frame.pixels[size_t(y) * 720 + size_t(x)], cell % 2 ? black : grey) << cell << ", " << y;
      }
    }
  }
}

// On the 386SX: the set to text mode begins at `line` of a displayed frame.
struct TextModeSet {
  std::vector<Image> frames;  // from the one the set begins in on
  int dacEnd;                 // the displayed line at which the DAC is loaded
};
TextModeSet SetTextModeAt(const PcProfile& pc, int line, uint8_t pixels) {
  TestMachine machine(1, std::nullopt, &pc);
  machine.sink.keepFrames = true;
  SetVideoMode(0x13);
  CurrentState().vga.graphics.fill(pixels);
  const uint64_t k = CurrentState().clock.retraces + 2;
  AdvanceClockTo(DisplayLineStart(k, line));
  const double start = double(Now());
  const double perLine = double(kTicksPerLine);
  const double call = WorkNanoseconds(pc, Work::kBiosCall) * kTicksPerMillisecond / 1e6;
  const double registers = pc.modeSetText.registersNs * kTicksPerMillisecond / 1e6;
  const double dac = pc.modeSetText.dacNs * kTicksPerMillisecond / 1e6;
  SetVideoMode(0x03);
  for (int i = 0; i < 4; ++i) WaitForRetrace();
  const double firstLine = double(DisplayLineStart(k, 0));
  // The frame delivered at retrace r is the r-th.
  return {std::vector<Image>(machine.sink.frames.begin() + long(k), machine.sink.frames.end()),
          int((start + call + registers + dac - firstLine) / perLine) + 1};
}

TEST(ModeSetOrder, TheTextModeShowsFromTheNextLineTheOldBytesAsCellsUntilTheClearReachesThem) {
  const PcProfile& pc = *FindPcProfile("386sx-16");
  const int line = 96;  // text row 6
  const TextModeSet set = SetTextModeAt(pc, line, 0xDB);
  ASSERT_GE(set.frames.size(), 2u);
  ASSERT_LT(set.dacEnd, 300);
  const Image& during = set.frames[0];
  ASSERT_EQ(during.width, 720);  // graphics above, text from the registers on, in one picture
  auto dot = [&](const Image& image, int y, int x) { return image.pixels[size_t(y) * image.width + size_t(x)]; };
  const uint32_t grey = 0xAAAAAA, black = 0;
  // Above the set: the 256-colour picture; while the registers and the DAC
  // load: blank; then text cells: the old pixels as full blocks where the
  // clear has not reached yet, blank cells where it has.
  EXPECT_NE(dot(during, line - 1, 100), black);
  for (int y = line + 1; y < set.dacEnd - 1; ++y) EXPECT_EQ(dot(during, y, 100), black) << y;
  int oldRows = 0, clearedRows = 0, clearedAbove = 0;
  for (int row = (set.dacEnd + 15) / 16; row < 25; ++row) {
    const uint32_t even = dot(during, row * 16 + 8, 4), odd = dot(during, row * 16 + 8, 13);
    EXPECT_EQ(odd, black) << row;
    if (even == grey) {
      ++oldRows;
      EXPECT_EQ(clearedAbove, 0) << "the clear sweeps from the top: row " << row;
    } else {
      EXPECT_EQ(even, black) << row;
      ++clearedRows;
      clearedAbove += oldRows > 0;
    }
  }
  EXPECT_GT(oldRows, 0);
  EXPECT_GT(clearedRows, 0);
  // The next picture is text mode's throughout, the page cleared, but the
  // glyph rows that the 256-colour pixels overwrote in plane 2 (rows 2, 6,
  // 10 and 14 of each glyph: offsets 2 mod 4) show them until the font is
  // loaded; the last picture is blank.
  const Image& after = set.frames[1];
  ASSERT_EQ(after.width, 720);
  for (int row = 1; row < 25; ++row) {
    for (int scan = 0; scan < 16; ++scan) {
      const int y = row * 16 + scan;
      const bool overwritten = scan % 4 == 2;
      EXPECT_EQ(dot(after, y, 9 * 40 + 0), overwritten ? grey : black) << y;  // 0xDB: dots 0, 1 set, 2 not
      EXPECT_EQ(dot(after, y, 9 * 40 + 2), black) << y;
    }
  }
  const Image& last = set.frames.back();
  for (int y = 20; y < 400; ++y) EXPECT_EQ(dot(last, y, 9 * 40), black) << y;
}

}  // namespace
