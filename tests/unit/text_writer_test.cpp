/*
 * Draws strings with DrawTextAt in the 256-colour mode and checks both the pixels left in graphics
 * memory and the BIOS calls logged on the way. The arguments are column, row, character colour,
 * the BH value that fills the rest of the cell, and the text. Cells are 8 by 8 pixels on a grid of
 * 40 by 25.
 */
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "support/test_machine.h"
#include "text/text_writer.h"

namespace {

class TextWriter : public ::testing::Test {
 protected:
  void SetUp() override { SetVideoMode(0x13); }
  TestMachine machine;
  // Must stay below machine, as members are initialised in declaration order. It refers to live
  // memory, so tests see what is drawn without fetching it again.
  std::array<uint8_t, kGraphicsMemorySize>& screen = CurrentState().vga.graphics;
};

TEST_F(TextWriter, OneCharacterTouchesOnlyItsCell) {
  screen.fill(3);
  DrawTextAt(16, 5, 200, 100, "Z");
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inCell = x >= 128 && x <= 135 && y >= 40 && y <= 47;
      uint8_t v = screen[y * 320 + x];
      if (inCell) ASSERT_TRUE(v == 200 || v == 100) << x << "," << y;
      else ASSERT_EQ(v, 3) << x << "," << y;
    }
  }
}

TEST_F(TextWriter, EmptyTextDrawsNothingAndLeavesTheCursor) {
  PlaceCursor(7, 3);
  size_t events = machine.Events().size();
  DrawTextAt(16, 5, 200, 100, "");
  EXPECT_EQ(machine.Events().size(), events);
  EXPECT_EQ(CurrentState().bios.cursorColumn, 7);
}

TEST_F(TextWriter, DrawingTwiceEqualsDrawingOnceAndEachCharacterCostsTwoCalls) {
  DrawTextAt(11, 10, 25, 50, "CALLED:");
  auto once = screen;
  DrawTextAt(11, 10, 25, 50, "CALLED:");
  EXPECT_EQ(screen, once);
  std::vector<std::string> calls = EventsOfKind(machine.Events(), "int10");
  ASSERT_EQ(calls.size(), 1u + 28u);  // the mode set, then cursor and character per character
  // AX, BX, CX, DX: function 02h puts the cursor at row 0Ah, column 0Bh. The next call is function
  // 0Ah with 'C' (43h), BH 32h = 50, BL 19h = 25 and a count of 1.
  EXPECT_EQ(calls[1], "int10 0200 0000 0000 0a0b");
  EXPECT_EQ(calls[2], "int10 0a43 3219 0001 0000");
}

TEST_F(TextWriter, ASpaceInColourZeroWithBhZeroClearsItsCell) {
  screen.fill(77);
  DrawTextAt(0, 0, 0, 0, " ");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(screen[y * 320 + x], 0);
  }
  EXPECT_EQ(screen[8], 77);
}

TEST_F(TextWriter, CellsPastTheGridAreClippedAndNothingBeyondTheScreenIsWritten) {
  DrawTextAt(0, 25, 9, 9, std::string(77, '#'));
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
  // Columns 38..292: 38 and 39 are drawn, 40..255 clipped, and past 255 the
  // column wraps to 0..36.
  DrawTextAt(38, 24, 9, 9, std::string(255, '#'));
  EXPECT_TRUE(std::all_of(screen.begin() + 64000, screen.end(), [](uint8_t b) { return b == 0; }));
  // Both colours are 9, so a drawn cell counts as 64 pixels whatever its glyph.
  EXPECT_EQ(std::count(screen.begin(), screen.begin() + 64000, 9), (2 + 37) * 64);
  EXPECT_EQ(screen[192 * 320 + 37 * 8], 0);
}

}  // namespace
