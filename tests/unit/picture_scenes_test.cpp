/*
 * These tests run whole picture scenes against an emulated machine and compare what they leave
 * behind: the traced port writes, waits and retraces, the final VGA registers and DAC, and the
 * scanned-out pixels. The fixture clears the show's global counters and writes sample pictures
 * before each test. A test then runs one scene, cuts the trace after the opening hold, and
 * rebuilds the expected events from a formula to compare with the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "effects/rainbow_palette.h"
#include "machine/scanout/scanout.h"
#include "pictures/cycling_scene.h"
#include "pictures/pulse_scene.h"
#include "pictures/stretch_scene.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// The events after the picture's one-second hold.
std::vector<std::string> AfterHold(const std::vector<std::string>& events) {
  auto hold = std::find(events.begin(), events.end(), "wait 1000");
  EXPECT_NE(hold, events.end());
  return std::vector<std::string>(hold + 1, events.end());
}

std::vector<std::string> WithoutRetraces(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    // Position 0 makes rfind a prefix test, so an event that has the word further in is kept.
    if (e.rfind("retrace ", 0) != 0) out.push_back(e);
  }
  return out;
}

std::string Hex(int v) {
  char s[4];
  std::snprintf(s, sizeof s, "%02x", v);
  return s;
}

class PictureScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // PhaseCounter, SceneCounter and RotationOffset are globals, so values from an earlier test
    // would otherwise carry over.
    ClearShowState();
    folder.WriteSamplePictures();
  }
  TestMachine machine;
  ScratchFolder folder;
};

TEST_F(PictureScene, StretchWritesItsRegistersInOrderEveryTwoRetraces) {
  PhaseCounter = 170;
  StretchScene();
  std::vector<std::string> after = AfterHold(machine.Events());
  std::vector<std::string> expected;
  for (int g = 170; g <= 719; ++g) {
    // The sine has a period of 64 in g and s stays within 1 to 17. At g = 170 the sine is about
    // -0.83, giving -7 + 9 = 2; at g = 719 it is about 0.995, giving 8 + 9 = 17.
    int s = int(std::lround(std::sin(g * std::numbers::pi / 32) * 8)) + 9;
    // Reading 3da first makes the next 3c0 write an index: 34h selects register 14h with bit 5 set
    // to keep the display on, and 17h is its data.
    expected.insert(expected.end(), {"out 3d4 09", "out 3d5 " + Hex(s), "in 3da 00", "out 3c0 34", "out 3c0 17",
                                     "in 3da 00", "in 3da 09", "wait 25"});
  }
  EXPECT_EQ(WithoutRetraces(after), expected);
  // Counting starts at the first register write, so retraces between the hold and the first frame
  // are left out.
  auto firstFrame = std::find(after.begin(), after.end(), "out 3d4 09");
  EXPECT_EQ(EventsOfKind(std::vector<std::string>(firstFrame, after.end()), "retrace").size(), 2u * 550u);
  EXPECT_EQ(expected[1], "out 3d5 02");
  // Each frame adds eight events, so the seventh from the end is the last frame's 3d5 write.
  EXPECT_EQ(expected[expected.size() - 7], "out 3d5 11");
  EXPECT_EQ(PhaseCounter, 720);
  EXPECT_EQ(SceneCounter, 550);
  EXPECT_EQ(CurrentState().vga.crtc[0x09], 17);
  EXPECT_EQ(CurrentState().vga.attribute[0x14], 0x17);
}

TEST_F(PictureScene, StretchFramesRepeatEachPixelRowSPlusOneTimes) {
  PhaseCounter = 170;
  std::vector<Image> frames;
  // The hook must be in place before the scene runs, since each image captures the registers as
  // they stand at that retrace.
  machine.sink.onRetrace = [&](uint64_t) {
    frames.emplace_back();
    ScanOut(CurrentState().vga, frames.back(), 0);
  };
  StretchScene();
  // Retrace after the first frame's register writes: s = 2; after the last: s = 17.
  const size_t holdRetraces = 70;
  for (auto [frame, s] : {std::pair{holdRetraces, 2}, {frames.size() - 1, 17}}) {
    const Image& image = frames[frame];
    for (int line = 0; line < 400; ++line) {
      int row = line / (s + 1);
      uint8_t p = CurrentState().vga.graphics[row * 320 + 10];
      const auto& c = CurrentState().vga.dac[p];
      uint32_t rgb =
          uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
      // Pixels are doubled across, so column 10 of the picture is at column 20 of the 640-wide
      // image.
      ASSERT_EQ(image.pixels[line * 640 + 20], rgb) << "s " << s << " line " << line;
    }
  }
}

TEST_F(PictureScene, CyclingTurnsTheRainbowBackwardsUnderTwoCaptions) {
  BuildRainbowPalette();
  std::vector<int> starts;
  CyclingScene();
  std::vector<std::string> after = AfterHold(machine.Events());
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].rfind("out 3c8 ", 0) == 0) {
      EXPECT_EQ(after[i - 1], "in 3da 09");
      starts.push_back(std::stoi(after[i].substr(8), nullptr, 16));
    }
  }
  ASSERT_EQ(starts.size(), 1000u);
  // The start steps down by one per frame: k = 1 gives 255, k = 256 gives 0 through the outer
  // modulo, and k = 1000 gives 256 - 232 = 24.
  for (int k = 1; k <= 1000; ++k) ASSERT_EQ(starts[k - 1], (256 - k % 256) % 256) << k;
  EXPECT_EQ(RotationOffset, 24);
  EXPECT_EQ(SceneCounter, 1000);
  // Frame 1000 started at 24: DAC entry d holds rainbow entry (d - 24) mod 256.
  for (int d : {0, 24, 100, 255}) {
    // Adding 256 keeps the remainder from going negative: d = 0 gives entry 232.
    int e = (d - 24 + 256) % 256;
    EXPECT_EQ(CurrentState().vga.dac[d],
              (std::array<uint8_t, 3>{RainbowPalette[3 * e], RainbowPalette[3 * e + 1], RainbowPalette[3 * e + 2]}));
  }
  // "DRAVO" in cells 1..5 of row 1: pixels of value 100 show its colour.
  EXPECT_EQ(CellValues(1, 1, 5), (std::set<uint8_t>{100, 200}));
}

TEST_F(PictureScene, PulseRampsEntry0ThenShowsTwoWordsAndEndsBlack) {
  PulseScene();
  std::vector<std::string> after = AfterHold(machine.Events());
  std::vector<std::string> expected;
  auto set = [&](int index, int red, int wait) {
    expected.insert(expected.end(), {"out 3c8 " + Hex(index), "out 3c9 " + Hex(red), "out 3c9 00", "out 3c9 00"});
    // A wait of 0 adds no event, which the two closing colour changes rely on.
    if (wait) expected.push_back("wait " + std::to_string(wait));
  };
  for (int pulse = 0; pulse < 4; ++pulse) {
    for (int r = 0; r <= 63; ++r) set(0, r, 25);
    // Level 63 is sent twice in a row at the peak, and level 0 twice between pulses.
    for (int r = 63; r >= 0; --r) set(0, r, 25);
  }
  for (int r = 0; r <= 63; ++r) set(0, r, 100);
  set(0, 55, 0);
  set(255, 0, 0);
  std::vector<std::string> actual;
  for (const auto& e : WithoutRetraces(after)) {
    if (e.rfind("int10 ", 0) != 0) actual.push_back(e);
  }
  ASSERT_GE(actual.size(), 2u);
  std::vector<std::string> words(actual.end() - 10, actual.end());
  // What is left is the ramps alone: 4 * 128 * 5 + 64 * 5 + 8 = 2888 events.
  actual.resize(actual.size() - 10);
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(words, (std::vector<std::string>{"wait 2000", "wait 2000", "out 3c8 00", "out 3c9 00", "out 3c9 00",
                                             "out 3c9 00", "out 3c8 ff", "out 3c9 00", "out 3c9 00", "out 3c9 00"}));
  EXPECT_EQ(RotationOffset, 4);
  EXPECT_EQ(SceneCounter, 63);
  // "RULES" in colour 255 on cells of index 0, columns 17..21 of row 12.
  EXPECT_EQ(CellValues(17, 12, 5), (std::set<uint8_t>{0, 255}));
}

TEST_F(PictureScene, AMissingPictureStopsBeforeTheFirstFrame) {
  std::remove("datas2.dat");
  EXPECT_EQ(EndStatusOf([] { CyclingScene(); }), 2);
  EXPECT_EQ(machine.console, "Runtime error 002 at 0000:0A3C.\r\n");
  // Not even the one-second hold was reached.
  EXPECT_TRUE(EventsOfKind(machine.Events(), "wait").empty());
}

}  // namespace
