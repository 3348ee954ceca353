// The whole show, in process, on the virtual clock.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "show/run_show.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// The show's timeline by its pacing rules alone: a retrace wait ends at the
// next retrace start that is not the one in progress.
Ticks NextRetrace(Ticks t) {
  uint64_t k = t / kTicksPerFrame;
  return (k + 1) * kTicksPerFrame;
}

Ticks ExpectedShowLength() {
  const Ticks ms = kTicksPerMillisecond;
  Ticks t = RetraceStart(299);  // the title's frames; the plasma takes no time
  t += 26 * 75 * ms;
  t += 1000 * ms;
  for (int frame = 0; frame < 550; ++frame) t = NextRetrace(t) + 25 * ms;
  t += 26 * 75 * ms + 1000 * ms;
  for (int frame = 0; frame < 1000; ++frame) t = NextRetrace(t);
  t += 26 * 75 * ms + 1000 * ms + (512 * 25 + 64 * 100 + 2 * 2000) * ms;
  for (int frame = 0; frame < 1000; ++frame) t = NextRetrace(t);
  return t;
}

struct ShowRun {
  int status;
  Ticks end;
  std::vector<std::string> events;
  std::string console;
  std::vector<std::array<uint8_t, 64000>> titleScreens;
};

ShowRun PlayShow(uint32_t seed, std::optional<Ticks> breakAt = std::nullopt) {
  TestMachine machine(seed, breakAt);
  ShowRun run;
  machine.sink.onRetrace = [&](uint64_t retrace) {
    if (retrace == 1 || retrace == 200) {
      run.titleScreens.emplace_back();
      std::copy_n(Machine().vga.graphics.begin(), 64000, run.titleScreens.back().begin());
    }
  };
  run.status = EndStatusOf([] { RunShow(); }).value_or(-1);
  run.end = Now();
  run.events = machine.Events();
  run.console = machine.console;
  return run;
}

class WholeShow : public ::testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }
  ScratchFolder folder;
};

TEST_F(WholeShow, PlaysEveryStepInItsTimeAndEndsBlankInTextMode) {
  ShowRun run = PlayShow(1);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.end, ExpectedShowLength());
  EXPECT_NEAR(double(run.end) / kTicksPerMillisecond, 80530, 5);
  EXPECT_EQ(EventsOfKind(run.events, "retrace").size(), run.end / kTicksPerFrame);
  std::vector<std::string> modeSets;
  for (const auto& e : EventsOfKind(run.events, "int10")) {
    if (e.rfind("int10 00", 0) == 0) modeSets.push_back(e.substr(6, 4));
  }
  EXPECT_EQ(modeSets, (std::vector<std::string>{"0013", "0013", "0013", "0013", "0003", "0003"}));
  EXPECT_EQ(run.events.back(), "exit 0");
  const VgaState& vga = Machine().vga;
  EXPECT_EQ(vga.mode, 0x03);
  EXPECT_EQ(vga.crtc[0x08], 0);
  EXPECT_EQ(vga.attribute[0x13], 8);
  for (size_t i = 0; i < 80 * 25 * 2; i += 2) ASSERT_EQ(vga.text[i], ' ');
  EXPECT_EQ(Machine().bios.cursorRow, 0);
  EXPECT_EQ(Machine().bios.cursorColumn, 0);
}

TEST_F(WholeShow, TwoSeedsDifferOnlyInThePlasma) {
  ShowRun a = PlayShow(1), b = PlayShow(2);
  EXPECT_EQ(a.events, b.events);  // same order, frames, waits and register writes
  ASSERT_EQ(a.titleScreens.size(), 2u);
  EXPECT_NE(a.titleScreens[1], b.titleScreens[1]);
}

TEST_F(WholeShow, ABreakDuringTheTitleStopsAtTheEndScreensFirstLine) {
  ShowRun run = PlayShow(1, 2000 * kTicksPerMillisecond);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.console, "^C\r\n");
  EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "out 3d4 08"), 0);
  EXPECT_EQ(run.events.back(), "exit 255");
  EXPECT_EQ(Machine().vga.mode, 0x03);
  EXPECT_EQ(Machine().vga.text[80 * 2], '^');  // row 2, after the first empty line
}

TEST_F(WholeShow, ABreakDuringTheWobbleWaitsForAllItsFrames) {
  ShowRun run = PlayShow(1, 75000 * kTicksPerMillisecond);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.console, "^C\r\n");
  EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "out 3d4 08"), 1000);
  EXPECT_EQ(run.end, ExpectedShowLength());
}

TEST_F(WholeShow, AMissingFirstPictureStopsAfterTheTitleAndTheWipe) {
  std::remove("datas1.dat");
  ShowRun run = PlayShow(1);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.console, "Runtime error 002 at 0000:0A3C.\r\n");
  EXPECT_EQ(run.end, RetraceStart(299) + 26 * 75 * kTicksPerMillisecond);
  EXPECT_EQ(Machine().vga.mode, 0x13);
}

}  // namespace
