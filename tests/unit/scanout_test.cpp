// What the monitor shows for a given VGA state.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/scanout/scanout.h"
#include "machine/state/fonts.h"
#include "support/test_machine.h"

namespace {

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(ExpandDacComponent(r)) << 16 | uint32_t(ExpandDacComponent(g)) << 8 | ExpandDacComponent(b);
}

TEST(Scanout, DacComponentsExpandToEightBits) {
  EXPECT_EQ(ExpandDacComponent(0), 0);
  EXPECT_EQ(ExpandDacComponent(1), 4);
  EXPECT_EQ(ExpandDacComponent(32), 130);
  EXPECT_EQ(ExpandDacComponent(63), 255);
}

class GraphicsScanout : public ::testing::TestWithParam<int> {};

// Each pixel row is drawn on (field + 1) scan lines from the top; what falls
// below the 400th line is not shown.
TEST_P(GraphicsScanout, MaximumScanLineRepeatsEachPixelRowDownward) {
  const int field = GetParam();
  TestMachine machine;
  SetVideoMode(0x13);
  VgaState& vga = CurrentState().vga;
  for (int y = 0; y < 200; ++y) vga.graphics[y * 320 + 3] = uint8_t(y);  // column 3: its row number
  PortOut(kCrtcIndexPort, 0x09);
  PortOut(kCrtcDataPort, uint8_t(field));
  Image image;
  ScanOut(CurrentState().vga, image, 1);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int line = 0; line < 400; ++line) {
    int row = line / (field + 1);
    const auto& c = vga.dac[row];
    ASSERT_EQ(image.pixels[line * 640 + 6], Rgb(c[0], c[1], c[2])) << "line " << line;
    ASSERT_EQ(image.pixels[line * 640 + 7], image.pixels[line * 640 + 6]);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, GraphicsScanout, ::testing::Values(1, 2, 17));

// With a field of 0 each line shows the next 320 bytes: 400 rows need more
// than the 64K of memory, so line 204 runs on from the memory's end to its
// start, and the lines after it show the memory again from there.
TEST(Scanout, RowsPastTheEndOfMemoryWrapToItsStart) {
  TestMachine machine;
  SetVideoMode(0x13);
  VgaState& vga = CurrentState().vga;
  for (size_t i = 0; i < vga.graphics.size(); ++i) vga.graphics[i] = uint8_t(i * 7 / 320);
  PortOut(kCrtcIndexPort, 0x09);
  PortOut(kCrtcDataPort, 0x00);
  Image image;
  ScanOut(CurrentState().vga, image, 1);
  auto dot = [&](int line, int x) { return image.pixels[size_t(line) * 640 + 2 * x]; };
  auto colourAt = [&](uint32_t address) {
    const auto& c = vga.dac[vga.graphics[address]];
    return Rgb(c[0], c[1], c[2]);
  };
  EXPECT_EQ(dot(204, 255), colourAt(65535));  // 204 * 320 + 255
  EXPECT_EQ(dot(204, 256), colourAt(0));
  EXPECT_EQ(dot(205, 0), colourAt(64));  // 205 * 320 - 65536
  EXPECT_EQ(dot(399, 319), colourAt(399 * 320 + 319 - 65536));
}

// The start address says where in memory the picture begins: in double
// words in the 256-colour mode, in cells in text mode, where the byte
// panning field of Preset Row Scan adds up to three cells more.
TEST(Scanout, TheStartAddressAndBytePanningMoveWhereThePictureBegins) {
  struct Case {
    uint8_t mode;
    uint16_t start;
    uint8_t bytePanning;
    uint32_t firstByte;  // of memory at the top left
  };
  for (Case c : {Case{0x13, 0, 0, 0}, Case{0x13, 80, 0, 320}, Case{0x13, 1003, 0, 4012}, Case{0x03, 0, 0, 0},
                 Case{0x03, 80, 0, 160}, Case{0x03, 80, 3, 166}, Case{0x03, 0x3FFF, 2, 2}}) {
    TestMachine machine;
    SetVideoMode(c.mode);
    VgaState& vga = CurrentState().vga;
    if (c.mode == 0x13) {
      vga.graphics[c.firstByte] = 15;  // white among black
    } else {
      vga.text()[c.firstByte] = 0xDB;  // a block of colour 10 among spaces
      vga.text()[c.firstByte + 1] = 0x0A;
    }
    PortOut(kCrtcIndexPort, 0x0C);
    PortOut(kCrtcDataPort, uint8_t(c.start >> 8));
    PortOut(kCrtcIndexPort, 0x0D);
    PortOut(kCrtcDataPort, uint8_t(c.start));
    PortOut(kCrtcIndexPort, 0x08);
    PortOut(kCrtcDataPort, uint8_t(c.bytePanning << 5));
    Image image;
    ScanOut(CurrentState().vga, image, 1);
    const auto& lit = vga.dac[c.mode == 0x13 ? 15 : vga.attribute[10]];
    EXPECT_EQ(image.pixels[0], Rgb(lit[0], lit[1], lit[2]))
        << int(c.mode) << " " << c.start << " " << int(c.bytePanning);
    EXPECT_EQ(image.pixels[image.width * 2 - 1], 0u) << int(c.mode) << " " << c.start;  // the line below, far right
  }
}

TEST(Scanout, ColorSelectDoesNotChangeThe256ColourPicture) {
  TestMachine machine;
  SetVideoMode(0x13);
  CurrentState().vga.graphics[0] = 40;
  Image before, after;
  ScanOut(CurrentState().vga, before, 1);
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, 0x34);
  PortOut(kAttributePort, 0x17);
  ScanOut(CurrentState().vga, after, 1);
  EXPECT_EQ(before.pixels, after.pixels);
}

TEST(Scanout, BlankedDisplayIsBlack) {
  TestMachine machine;
  SetVideoMode(0x13);
  CurrentState().vga.graphics.fill(15);
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, 0x14);  // bit 5 clear
  Image image;
  ScanOut(CurrentState().vga, image, 1);
  EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return p == 0; }));
}

// Text mode: a page with a marker character in known cells.
class TextScanout : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVideoMode(0x03);
    BiosSetCursor(24, 79);  // out of the way of the cells looked at
  }
  void Put(int row, int column, uint8_t character, uint8_t attribute) {
    CurrentState().vga.text()[(row * 80 + column) * 2] = character;
    CurrentState().vga.text()[(row * 80 + column) * 2 + 1] = attribute;
  }
  uint32_t Colour(int ega) {
    const auto& c = CurrentState().vga.dac[CurrentState().vga.attribute[ega]];
    return Rgb(c[0], c[1], c[2]);
  }
  Image Frame(uint64_t number = 0) {
    Image image;
    ScanOut(CurrentState().vga, image, number);
    return image;
  }
  TestMachine machine;
};

TEST_F(TextScanout, CellsAreNineBySixteenDotsWithTheGlyphInTheForeground) {
  Put(0, 0, 0xDB, 0x1E);  // full block, yellow on blue
  Image image = Frame();
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(image.pixels[0], Colour(14));
  EXPECT_EQ(image.pixels[7], Colour(14));
  EXPECT_EQ(image.pixels[15 * 720 + 7], Colour(14));
  EXPECT_EQ(image.pixels[16 * 720 + 7], Colour(0));  // the cell below, a blank one
  EXPECT_EQ(image.pixels[9], Colour(0));             // the cell to the right
  // 0xDB is a line-graphics code: its eighth column repeats in the ninth.
  EXPECT_EQ(image.pixels[8], Colour(14));
  Put(0, 0, 'H', 0x1E);
  image = Frame();
  EXPECT_EQ(image.pixels[8], Colour(1));  // other codes leave the ninth in the background
}

TEST_F(TextScanout, PresetRowScanMovesThePageUpAndShowsMemoryBelowRow25) {
  Put(25, 0, 0xDB, 0x0C);  // the first cell below the visible page
  for (int v : {1, 15}) {
    PortOut(kCrtcIndexPort, 0x08);
    PortOut(kCrtcDataPort, uint8_t(v));
    Image image = Frame();
    // Scan line 400 - v is the first of row 25's cells.
    EXPECT_EQ(image.pixels[(400 - v) * 720], Colour(12)) << v;
    EXPECT_EQ(image.pixels[(399 - v) * 720], Colour(0)) << v;
  }
}

TEST_F(TextScanout, PelPanningShiftsLeftByNPlusOneAndEightMeansNone) {
  Put(0, 1, 0xDB, 0x0A);  // cell 1 starts at dot 9
  Put(1, 0, 0xDB, 0x0E);  // the next character in memory after row 0's last
  struct Case {
    uint8_t panning;
    int shift;
  };
  for (Case c : {Case{0, 1}, Case{4, 5}, Case{7, 8}, Case{8, 0}}) {
    PortIn(kInputStatusPort);
    PortOut(kAttributePort, 0x33);
    PortOut(kAttributePort, c.panning);
    Image image = Frame();
    EXPECT_EQ(image.pixels[9 - c.shift], Colour(10)) << int(c.panning);
    EXPECT_EQ(image.pixels[8 - c.shift], Colour(0)) << int(c.panning);
    // At the right edge the following character of memory comes into view.
    if (c.shift > 0) EXPECT_EQ(image.pixels[719], Colour(14)) << int(c.panning);
    else EXPECT_EQ(image.pixels[719], Colour(0));
  }
}

TEST_F(TextScanout, CursorBlinksEightFramesOnEightOffOnLines13And14) {
  BiosSetCursor(2, 3);
  Put(2, 3, ' ', 0x0F);
  const int x = 3 * 9 + 4, top = 2 * 16;
  for (uint64_t frame : {0, 7, 8, 15, 16}) {
    Image image = Frame(frame);
    bool on = frame / 8 % 2 == 0;
    EXPECT_EQ(image.pixels[(top + 13) * 720 + x], on ? Colour(15) : Colour(0)) << frame;
    EXPECT_EQ(image.pixels[(top + 14) * 720 + x], on ? Colour(15) : Colour(0)) << frame;
    EXPECT_EQ(image.pixels[(top + 12) * 720 + x], Colour(0)) << frame;
  }
}

TEST_F(TextScanout, BlinkingCharactersShowSixteenFramesAndHideSixteen) {
  Put(0, 0, 0xDB, 0x8C);
  EXPECT_EQ(Frame(15).pixels[0], Colour(12));
  EXPECT_EQ(Frame(16).pixels[0], Colour(0));
  EXPECT_EQ(Frame(32).pixels[0], Colour(12));
}

}  // namespace
