// The character services, as a VGA BIOS does them.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/state/fonts.h"
#include "support/test_machine.h"

namespace {

TEST(CharacterService, WritesTheWholeCellGlyphInBlAndTheRestInBh) {
  TestMachine machine;
  SetVideoMode(0x13);
  BiosSetCursor(5, 16);
  BiosWriteCharacter('A', 200, 100);
  const auto& screen = Machine().vga.graphics;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = kFont8x8['A'][y] & (0x80 >> x);
      EXPECT_EQ(screen[(40 + y) * 320 + 128 + x], set ? 200 : 100) << x << "," << y;
    }
  }
  EXPECT_EQ(Machine().bios.cursorColumn, 16);  // the cursor stays
  EXPECT_EQ(machine.Events().back(), "int10 0a41 64c8 0001 0000");
}

TEST(CharacterService, CellsOutsideThe40By25GridAreNotDrawn) {
  TestMachine machine;
  SetVideoMode(0x13);
  for (auto [row, column] : {std::pair{0, 40}, {24, 76}, {25, 0}, {255, 255}}) {
    BiosSetCursor(uint8_t(row), uint8_t(column));
    BiosWriteCharacter(0xDB, 9, 9);
  }
  const auto& screen = Machine().vga.graphics;
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CharacterService, TeletypeWrapsAndScrollsTheGraphicsScreen) {
  TestMachine machine;
  SetVideoMode(0x13);
  Machine().vga.graphics[8 * 320] = 77;  // row 1 of cells, to be scrolled up to row 0
  BiosSetCursor(24, 39);
  BiosTeletype('X', 7);  // last cell: the line wraps and the screen scrolls
  EXPECT_EQ(Machine().bios.cursorRow, 24);
  EXPECT_EQ(Machine().bios.cursorColumn, 0);
  EXPECT_EQ(Machine().vga.graphics[0], 77);
  bool xOnRow23 = false;
  for (int y = 184; y < 192; ++y) xOnRow23 |= Machine().vga.graphics[y * 320 + 312] == 7;
  EXPECT_TRUE(xOnRow23);
}

TEST(CharacterService, TextModeCursorMovesTheHardwareCursor) {
  TestMachine machine;
  BiosSetCursor(24, 0);
  VgaState& vga = Machine().vga;
  EXPECT_EQ(vga.crtc[0x0E] << 8 | vga.crtc[0x0F], 24 * 80);
}

}  // namespace
