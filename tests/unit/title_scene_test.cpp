/*
 * Runs the title scene and the row wipe to their end and checks the event log, the DAC, the pixels
 * and the counters they leave. The scene rotates the rainbow by starting its palette upload one
 * DAC index later in each frame, while the text is redrawn over the cloud. Hooks on the retrace
 * sample states that are gone by the time the calls return.
 */
#include <gtest/gtest.h>

#include <set>

#include "effects/rainbow_palette.h"
#include "effects/row_wipe.h"
#include "effects/title_scene.h"
#include "machine/devices/bios.h"
#include "show/state/show_state.h"
#include "support/test_machine.h"

namespace {

// The title scene as RunShow starts it.
class Title : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearShowState();
    // Counting from 1 up to 300 gives the 299 frames the tests expect.
    SceneCounter = 1;
    SetVideoMode(0x13);
  }
  TestMachine machine;
};

TEST_F(Title, Plays299FramesEachUploadingRightAfterItsRetrace) {
  TitleScene();
  std::vector<std::string> events = machine.Events();
  std::vector<int> starts;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].rfind("out 3c8 ", 0) != 0) continue;
    ASSERT_GE(i, 2u);
    EXPECT_EQ(events[i - 1], "in 3da 09");  // the retrace has just begun
    EXPECT_EQ(events[i - 2].rfind("retrace ", 0), 0u);
    starts.push_back(std::stoi(events[i].substr(8), nullptr, 16));
    // 256 entries of three components follow the start index; the DAC index wraps from 255 to 0 on
    // the way.
    for (size_t k = 1; k <= 768; ++k) ASSERT_EQ(events[i + k].rfind("out 3c9 ", 0), 0u);
  }
  ASSERT_EQ(starts.size(), 299u);
  for (int k = 0; k < 299; ++k) EXPECT_EQ(starts[k], k % 256);
  EXPECT_EQ(EventsOfKind(events, "retrace").size(), 299u);
  EXPECT_EQ(SceneCounter, 300);
  // One step per frame, modulo 256: 299 - 256 = 43.
  EXPECT_EQ(RotationOffset, 43);
  EXPECT_EQ(PhaseCounter, 170);
  EXPECT_EQ(CurrentState().vga.dac[0], (std::array<uint8_t, 3>{0, 43, 46}));
}

TEST_F(Title, PixelsShowTheRainbowEntryTheyAreRotatedTo) {
  // Frame k shows pixel value p in RainbowPalette entry (p - k + 1) mod 256.
  std::vector<std::array<uint8_t, 3>> entry0;
  machine.sink.onRetrace = [&](uint64_t) { entry0.push_back(CurrentState().vga.dac[0]); };
  TitleScene();
  ASSERT_EQ(entry0.size(), 299u);
  // Starts at 2 because the first retrace comes before any upload.
  for (int k = 2; k <= 299; ++k) {  // at retrace k the DAC holds frame k - 1's upload
    // Adding 512 keeps the dividend positive, as % would otherwise give a negative index: k = 299
    // gives 215.
    int e = (0 - (k - 1) + 1 + 256 * 2) % 256;
    EXPECT_EQ(entry0[k - 1],
              (std::array<uint8_t, 3>{RainbowPalette[3 * e], RainbowPalette[3 * e + 1], RainbowPalette[3 * e + 2]}))
        << k;
  }
}

TEST_F(Title, TextIsDrawnInItsColoursOnCellsOfItsBhValue) {
  TitleScene();
  EXPECT_EQ(CellValues(16, 5), (std::set<uint8_t>{100, 200}));  // "Z"
  EXPECT_EQ(CellValues(26, 8), (std::set<uint8_t>{180, 208}));  // the last "S"
  EXPECT_EQ(CellValues(33, 10), (std::set<uint8_t>{50, 100}));  // "."
  EXPECT_EQ(CellValues(23, 10).count(0), 0u);                   // the cloud between the words
  // One mode set, then 38 characters a frame, each a cursor call and a character call.
  EXPECT_EQ(EventsOfKind(machine.Events(), "int10").size(), 1u + 299u * 38u * 2u);
}

TEST_F(Title, TheWipeBlanksRowByRowIn26StepsOf75Ms) {
  TitleScene();
  const Ticks titleEnd = Now();
  const std::array<uint8_t, 3> entry0 = CurrentState().vga.dac[0];
  auto dacBefore = CurrentState().vga.dac;
  size_t firstWipeEvent = machine.Events().size();
  RowWipe();
  EXPECT_EQ(Now() - titleEnd, 26 * 75 * kTicksPerMillisecond);
  const auto& screen = CurrentState().vga.graphics;
  // Blank means pixel value 0, which the monitor shows in the colour of DAC entry 0; the wipe
  // leaves the palette alone.
  EXPECT_TRUE(std::all_of(screen.begin(), screen.begin() + 64000, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(CurrentState().vga.dac, dacBefore);
  EXPECT_EQ(CurrentState().vga.dac[0], entry0);
  EXPECT_EQ(SceneCounter, 25);
  std::vector<std::string> all = machine.Events();
  // Only the wipe's own events, since the log still holds the title's waits and port writes.
  std::vector<std::string> events(all.begin() + long(firstWipeEvent), all.end());
  EXPECT_EQ(EventsOfKind(events, "wait"), std::vector<std::string>(26, "wait 75"));
  EXPECT_TRUE(EventsOfKind(events, "out").empty());
}

TEST_F(Title, WipeBandsTurnBlackFromTheTopDown) {
  CurrentState().vga.graphics.fill(9);
  std::vector<int> blackBands;
  machine.sink.onRetrace = [&](uint64_t) {
    // Counts finished bands from the top by the last pixel of each, for band 0 the one at (319,
    // 7). The limit of 25 also keeps the index inside graphics memory.
    int bands = 0;
    while (bands < 25 && CurrentState().vga.graphics[bands * 8 * 320 + 7 * 320 + 319] == 0) ++bands;
    blackBands.push_back(bands);
  };
  RowWipe();
  // Equal neighbours are allowed, because several retraces can pass during one 75 ms wait.
  EXPECT_TRUE(std::is_sorted(blackBands.begin(), blackBands.end()));
  EXPECT_EQ(blackBands.front(), 1);
  EXPECT_EQ(blackBands.back(), 25);
}

}  // namespace
