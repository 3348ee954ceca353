// The character services, as a VGA BIOS does them.
#include <gtest/gtest.h>

#include <string>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/dos/runtime.h"
#include "machine/state/fonts.h"
#include "support/test_machine.h"

namespace {

TEST(CharacterService, WritesTheWholeCellGlyphInBlAndTheRestInBh) {
  TestMachine machine;
  SetVideoMode(0x13);
  BiosSetCursor(5, 16);
  BiosWriteCharacter('A', 200, 100);
  const auto& screen = CurrentState().vga.graphics;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = kFont8x8[uint8_t('A')][y] & (0x80 >> x);
      EXPECT_EQ(screen[(40 + y) * 320 + 128 + x], set ? 200 : 100) << x << "," << y;
    }
  }
  EXPECT_EQ(CurrentState().bios.cursorColumn, 16);  // the cursor stays
  EXPECT_EQ(machine.Events().back(), "int10 0a41 64c8 0001 0000");
}

TEST(CharacterService, CellsOutsideThe40By25GridAreNotDrawn) {
  TestMachine machine;
  SetVideoMode(0x13);
  for (auto [row, column] : {std::pair{0, 40}, {24, 76}, {25, 0}, {255, 255}}) {
    BiosSetCursor(uint8_t(row), uint8_t(column));
    BiosWriteCharacter(0xDB, 9, 9);
  }
  const auto& screen = CurrentState().vga.graphics;
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CharacterService, TeletypeWrapsAndScrollsTheGraphicsScreen) {
  TestMachine machine;
  SetVideoMode(0x13);
  CurrentState().vga.graphics[8 * 320] = 77;  // row 1 of cells, to be scrolled up to row 0
  BiosSetCursor(24, 39);
  BiosTeletype('X', 7);  // last cell: the line wraps and the screen scrolls
  EXPECT_EQ(CurrentState().bios.cursorRow, 24);
  EXPECT_EQ(CurrentState().bios.cursorColumn, 0);
  EXPECT_EQ(CurrentState().vga.graphics[0], 77);
  bool xOnRow23 = false;
  for (int y = 184; y < 192; ++y) xOnRow23 |= CurrentState().vga.graphics[y * 320 + 312] == 7;
  EXPECT_TRUE(xOnRow23);
}

TEST(CharacterService, TextModeCursorMovesTheHardwareCursor) {
  TestMachine machine;
  BiosSetCursor(24, 0);
  VgaState& vga = CurrentState().vga;
  EXPECT_EQ(vga.crtc[0x0E] << 8 | vga.crtc[0x0F], 24 * 80);
}

// The bell (07h) sounds and makes no picture: nothing is drawn, the cursor
// stays, wherever it is and in either mode; the call itself is made.
TEST(CharacterService, TeletypeOfTheBellDrawsNothingAndKeepsTheCursor) {
  struct Case {
    uint8_t mode;
    uint8_t row, column;
  };
  for (const Case c : {Case{0x13, 0, 0}, Case{0x13, 24, 39}, Case{0x13, 7, 12}, Case{0x03, 0, 0}, Case{0x03, 24, 79},
                       Case{0x03, 12, 40}}) {
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.row) + "," + std::to_string(c.column));
    TestMachine machine;
    SetVideoMode(c.mode);
    BiosSetCursor(c.row, c.column);
    const VgaState before = CurrentState().vga;
    BiosTeletype(7, 15);
    EXPECT_TRUE(CurrentState().vga == before);  // no glyph, no scroll, the hardware cursor where it was
    EXPECT_EQ(CurrentState().bios.cursorRow, c.row);
    EXPECT_EQ(CurrentState().bios.cursorColumn, c.column);
    EXPECT_EQ(machine.Events().back(), "int10 0e07 000f 0000 0000");
  }
}

// Standard output with a bell in it: the terminal gets the bell to sound it,
// the screen the characters around it side by side.
TEST(CharacterService, ABellInStandardOutputGoesToTheTerminalAndLeavesNoGap) {
  TestMachine machine;
  SetVideoMode(0x13);
  WriteStandardOutput("A\aB");
  EXPECT_EQ(machine.console, "A\aB");
  EXPECT_EQ(CurrentState().bios.cursorColumn, 2);
  const auto& screen = CurrentState().vga.graphics;
  for (int cell = 0; cell < 2; ++cell) {
    const uint8_t glyph = cell == 0 ? 'A' : 'B';
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool set = kFont8x8[glyph][y] & (0x80 >> x);
        ASSERT_EQ(screen[y * 320 + cell * 8 + x], set ? 7 : 0) << cell << ": " << x << "," << y;
      }
    }
  }
}

}  // namespace
