// Mode sets and the character services, as a VGA BIOS does them.
#include <gtest/gtest.h>

#include "machine/bios.h"
#include "machine/fonts.h"
#include "machine/ports.h"
#include "support/test_machine.h"

namespace {

using Rgb6 = std::array<uint8_t, 3>;

TEST(ModeSet, Mode13hLoadsTheDefaultPaletteRegistersAndAClearScreen) {
  TestMachine machine;
  VgaState& vga = Machine().vga;
  vga.graphics.fill(0x55);
  vga.crtc[0x09] = 0x11;
  SetVideoMode(0x13);
  EXPECT_EQ(vga.mode, 0x13);
  EXPECT_TRUE(std::all_of(vga.graphics.begin(), vga.graphics.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(vga.crtc[0x09], 0x41);
  EXPECT_EQ(vga.attribute[0x13], 0x00);
  EXPECT_EQ(vga.attribute[0x10], 0x41);
  const std::pair<int, Rgb6> expected[] = {
      {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},    {15, {63, 63, 63}},  {16, {0, 0, 0}},
      {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},    {40, {63, 0, 0}},    {44, {63, 63, 0}},
      {48, {0, 63, 0}},    {55, {0, 16, 63}},   {56, {31, 31, 63}},  {104, {0, 0, 28}},   {176, {0, 0, 16}},
      {247, {11, 12, 16}}, {248, {0, 0, 0}},    {255, {0, 0, 0}}};
  for (const auto& [index, colour] : expected) EXPECT_EQ(vga.dac[index], colour) << "entry " << index;
}

TEST(ModeSet, Mode03hFillsTheWholeTextBufferAndLoadsTheEgaColours) {
  TestMachine machine;
  SetVideoMode(0x13);
  SetVideoMode(0x03);
  VgaState& vga = Machine().vga;
  for (size_t i = 0; i < vga.text.size(); i += 2) {
    ASSERT_EQ(vga.text[i], ' ');
    ASSERT_EQ(vga.text[i + 1], 0x07);
  }
  EXPECT_EQ(vga.attribute[0x13], 0x08);
  EXPECT_EQ(vga.crtc[0x08], 0x00);
  EXPECT_EQ(vga.attribute[0x06], 0x14);
  EXPECT_EQ(vga.dac[0x14], (Rgb6{42, 21, 0}));  // brown
  EXPECT_EQ(vga.dac[0x3F], (Rgb6{63, 63, 63}));
  EXPECT_EQ(vga.dac[0x07], (Rgb6{42, 42, 42}));
  EXPECT_EQ(Machine().bios.cursorRow, 0);
}

TEST(ModeSet, IsTracedAsABiosCall) {
  TestMachine machine;
  SetVideoMode(0x13);
  EXPECT_EQ(machine.Events().back(), "int10 0013 0000 0000 0000");
}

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
