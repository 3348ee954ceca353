/*
 * Writes picture files, shows them with ShowPicture and compares the machine's pixels, DAC, events
 * and console with what the bytes call for. The layout has 54 header bytes, 256 four-byte colour
 * entries and, from offset 1078, 64000 pixels with the bottom row first: 65078 bytes in all. The
 * fixture clears the show state first; a test then writes its file, calls ShowPicture and reads
 * the result through Dac and Pixel.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "machine/dos/runtime.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

class Picture : public ::testing::Test {
 protected:
  void SetUp() override { ClearShowState(); }
  std::array<uint8_t, 3> Dac(int i) { return CurrentState().vga.dac[i]; }
  uint8_t Pixel(int x, int y) { return CurrentState().vga.graphics[y * 320 + x]; }
  TestMachine machine;
  ScratchFolder folder;
};

TEST_F(Picture, ABmpIsShownUprightInItsOwnColoursAfterAOneSecondHold) {
  WriteFile("p.dat", MakeBmp(
                         [](int i) {
                           return BmpColour{uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A)};
                         },
                         [](int x, int y) { return uint8_t(x * 7 + y * 3); }));
  ShowPicture("p.dat");
  for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {5, 100}, {0, 199}, {319, 199}}) {
    EXPECT_EQ(Pixel(x, y), uint8_t(x * 7 + y * 3)) << x << "," << y;
  }
  // The DAC keeps six bits per component, so a file's byte is divided by 4: 252 and 255 both give
  // 63, 3 gives 0.
  for (int i : {0, 3, 4, 128, 252, 255}) {
    EXPECT_EQ(Dac(i), (std::array<uint8_t, 3>{uint8_t(i / 4), uint8_t((255 - i) / 4), uint8_t((i ^ 0x5A) / 4)})) << i;
  }
  EXPECT_EQ(CurrentState().vga.mode, 0x13);
  EXPECT_EQ(EventsOfKind(machine.Events(), "wait"), std::vector<std::string>{"wait 1000"});
  // The hold accounts for all the time on the clock, so loading and drawing must not advance it.
  EXPECT_EQ(Now(), 1000 * kTicksPerMillisecond);
}

TEST_F(Picture, TheFilesFirstPixelRowEndsOnScreenRow199) {
  // Header and colour table are all zeros here, so the picture must appear without any header
  // field being filled in.
  std::string bytes(1078, '\0');
  bytes += std::string(320, char(11));  // the file's first row: the picture's bottom
  bytes += std::string(63680, char(22));
  bytes.replace(bytes.size() - 320, 320, 320, char(33));  // its last row: the top
  WriteFile("p.dat", bytes);
  ShowPicture("p.dat");
  EXPECT_EQ(Pixel(17, 199), 11);
  EXPECT_EQ(Pixel(17, 0), 33);
  EXPECT_EQ(Pixel(17, 100), 22);
}

TEST_F(Picture, ShortFilesReadTheMissingBytesAs26) {
  struct Case {
    size_t length;
    std::array<uint8_t, 3> lastEntry;
    uint8_t lastPixel;
  };
  std::string full = MakeBmp([](int) { return BmpColour{200, 100, 40}; }, [](int, int) { return uint8_t(99); });
  // Lengths sit on the edges of the layout. Entry 255 starts at offset 1074 in blue, green, red
  // order, so 1075 bytes supply only its blue: 40 / 4 = 10, while green and red become 26 / 4 = 6.
  // With 1077 bytes just the unused fourth byte is missing. 65077 lacks the last pixel alone.
  for (Case c :
       {Case{0, {6, 6, 6}, 26}, Case{1, {6, 6, 6}, 26}, Case{1075, {6, 6, 10}, 26}, Case{1077, {50, 25, 10}, 26},
        Case{1078, {50, 25, 10}, 26}, Case{65077, {50, 25, 10}, 26}, Case{65078, {50, 25, 10}, 99}}) {
    WriteFile("p.dat", full.substr(0, c.length));
    ShowPicture("p.dat");
    EXPECT_EQ(Dac(255), c.lastEntry) << c.length;
    EXPECT_EQ(Dac(0), c.length >= 58 ? (std::array<uint8_t, 3>{50, 25, 10}) : (std::array<uint8_t, 3>{6, 6, 6}));
    // The file's last pixel is the top row's last after the flip.
    EXPECT_EQ(Pixel(319, 0), c.lastPixel) << c.length;
    EXPECT_EQ(Pixel(0, 199), c.length > 1078 ? 99 : 26) << c.length;
  }
}

TEST_F(Picture, BytesPastTheLayoutAreIgnoredAndControlBytesAreData) {
  std::string bytes = MakeBmp(
      [](int) {
        return BmpColour{0, 0, 0};
      },
      [](int x, int) {
        // 26, 13 and 10 are DOS end-of-file, carriage return and line feed, which a text-mode read
        // could stop at or alter.
        return uint8_t(x % 3 == 0 ? 26 : x % 3 == 1 ? 13 : 10);
      });
  bytes += std::string(100000, char(1));
  WriteFile("p.dat", bytes);
  ShowPicture("p.dat");
  EXPECT_EQ(Pixel(0, 50), 26);
  EXPECT_EQ(Pixel(1, 50), 13);
  EXPECT_EQ(Pixel(2, 50), 10);
  EXPECT_EQ(Pixel(318, 0), 26);
}

TEST_F(Picture, TheFourthColourTableByteHasNoEffect) {
  std::string bytes = MakeBmp([](int i) { return BmpColour{uint8_t(i), 7, 250}; }, [](int, int) { return 0; });
  std::string other = bytes;
  for (int i = 0; i < 256; ++i) other[54 + 4 * i + 3] = char(i);
  WriteFile("a.dat", bytes);
  ShowPicture("a.dat");
  // A copy, since the second ShowPicture loads the same DAC again.
  auto first = CurrentState().vga.dac;
  WriteFile("b.dat", other);
  ShowPicture("b.dat");
  EXPECT_EQ(CurrentState().vga.dac, first);
}

TEST_F(Picture, FailuresStopWithTheRunTimeErrorReportAndTheDosCode) {
  ::mkdir("folder.dat", 0755);
  struct Case {
    const char* name;
    int status;
  };
  for (Case c : {Case{"missing.dat", 2}, Case{"folder.dat", 5}}) {
    // The report is compared with the whole console text, so the previous case's output has to go
    // first.
    machine.console.clear();
    EXPECT_EQ(EndStatusOf([&] { ShowPicture(c.name); }), c.status) << c.name;
    char expected[40];
    std::snprintf(expected, sizeof expected, "Runtime error %03d at 0000:0A3C.\r\n", c.status);
    EXPECT_EQ(machine.console, expected);
    EXPECT_EQ(CurrentState().vga.mode, 0x13);  // after the mode set
  }
}

}  // namespace
