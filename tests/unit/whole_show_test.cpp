// The whole show, in process, on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "machine/devices/bios.h"
#include "show/play_show.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// The show's timeline by its pacing rules alone: a retrace wait ends at the
// next retrace start that is not the one in progress.
Ticks NextRetrace(Ticks t) {
  // The division rounds down, so a time exactly on a frame boundary still moves a whole frame on:
  // t = kTicksPerFrame gives k = 1 and the result 2 * kTicksPerFrame.
  uint64_t k = t / kTicksPerFrame;
  return (k + 1) * kTicksPerFrame;
}

Ticks ExpectedShowLength() {
  const Ticks ms = kTicksPerMillisecond;
  Ticks t = RetraceStart(299);  // the title's frames; the plasma takes no time
  t += 26 * 75 * ms;
  t += 1000 * ms;
  // A frame lasts about 14.27 ms, so the 25 ms delay runs past one retrace start and each pass
  // after the first takes two frames: the waits end at retraces 506, 508 and so on up to 1604.
  for (int frame = 0; frame < 550; ++frame) t = NextRetrace(t) + 25 * ms;
  t += 26 * 75 * ms + 1000 * ms;
  for (int frame = 0; frame < 1000; ++frame) t = NextRetrace(t);
  t += 26 * 75 * ms + 1000 * ms + (512 * 25 + 64 * 100 + 2 * 2000) * ms;
  for (int frame = 0; frame < 1000; ++frame) t = NextRetrace(t);
  return t;
}

// Every 50th frame, folded into one value.
class FrameDigest : public FrameSink {
 public:
  bool WantsFrame(uint64_t retrace) const override { return retrace % 50 == 0; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    if (frame) {
      // Multiplying by 31 first makes the order of the frames count. std::hash need only agree
      // with itself within one run of the program, so compare digests with each other, not with a
      // stored number.
      digest = digest * 31 + std::hash<std::string_view>()(std::string_view(
                                 reinterpret_cast<const char*>(frame->pixels.data()), frame->pixels.size() * 4));
    }
    if (onRetrace) onRetrace(retrace);
  }
  uint64_t digest = 0;
  std::function<void(uint64_t)> onRetrace;
};

struct ShowRun {
  int status = -1;
  Ticks end = 0;
  std::string trace;
  std::vector<std::string> events;
  std::string console;
  uint64_t frames = 0;  // the digest of its frames
  std::vector<std::array<uint8_t, 64000>> titleScreens;
  // Behind a pointer, the machine keeps its address when the run is returned or assigned.
  std::unique_ptr<Machine> machine = std::make_unique<Machine>();  // as the show left it
};

ShowRun PlayOnce(uint32_t seed, std::optional<Ticks> breakAt = std::nullopt) {
  ShowRun run;
  FrameDigest sink;
  sink.onRetrace = [&](uint64_t retrace) {
    // Both retraces lie within the title's 299. The bytes are copied here, inside the callback,
    // because the show draws over them afterwards.
    if (retrace == 1 || retrace == 200) {
      run.titleScreens.emplace_back();
      std::copy_n(MachineView().vga.graphics.begin(), 64000, run.titleScreens.back().begin());
    }
  };
  TraceLog trace;
  MachineConfig config;
  config.sink = &sink;
  config.trace = &trace;
  config.seed = seed;
  config.breakAt = breakAt;
  config.console = &run.console;
  run.status = PlayShow(*run.machine, config);
  run.end = run.machine->State().clock.now;
  run.trace = trace.Text();
  run.events = EventsOf(run.trace);
  run.frames = sink.digest;
  return run;
}

class WholeShow : public ::testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }
  ScratchFolder folder;
};

TEST_F(WholeShow, PlaysEveryStepInItsTimeAndEndsBlankInTextMode) {
  ShowRun run = PlayOnce(1);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.end, ExpectedShowLength());
  // ExpectedShowLength ends at retrace 5644, about 80529.3 ms. The plain number catches a change
  // that moves the formula and the show together.
  EXPECT_NEAR(double(run.end) / kTicksPerMillisecond, 80530, 5);
  // The show ends exactly on a retrace start, so the division leaves no remainder and the last
  // retrace is counted too.
  EXPECT_EQ(EventsOfKind(run.events, "retrace").size(), run.end / kTicksPerFrame);
  std::vector<std::string> modeSets;
  for (const auto& e : EventsOfKind(run.events, "int10")) {
    // Keeps the BIOS calls with AH = 0, which set the mode; "int10 " is six characters, so the
    // next four are AX.
    if (e.rfind("int10 00", 0) == 0) modeSets.push_back(e.substr(6, 4));
  }
  EXPECT_EQ(modeSets, (std::vector<std::string>{"0013", "0013", "0013", "0013", "0003", "0003"}));
  EXPECT_EQ(run.events.back(), "exit 0");
  const VgaState& vga = run.machine->State().vga;
  EXPECT_EQ(vga.mode, 0x03);
  EXPECT_EQ(vga.crtc[0x08], 0);
  EXPECT_EQ(vga.attribute[0x13], 8);
  // The step of two skips the attribute bytes, and ASSERT stops at the first wrong cell instead of
  // reporting up to 2000.
  for (size_t i = 0; i < 80 * 25 * 2; i += 2) ASSERT_EQ(vga.text()[i], ' ');
  EXPECT_EQ(run.machine->State().bios.cursorRow, 0);
  EXPECT_EQ(run.machine->State().bios.cursorColumn, 0);
}

TEST_F(WholeShow, TwoSeedsDifferOnlyInThePlasma) {
  ShowRun a = PlayOnce(1), b = PlayOnce(2);
  EXPECT_EQ(a.events, b.events);  // same order, frames, waits and register writes
  ASSERT_EQ(a.titleScreens.size(), 2u);
  // Index 1 is the screen at retrace 200.
  EXPECT_NE(a.titleScreens[1], b.titleScreens[1]);
}

TEST_F(WholeShow, ABreakDuringTheTitleStopsAtTheEndScreensFirstLine) {
  ShowRun run = PlayOnce(1, 2000 * kTicksPerMillisecond);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.console, "^C\r\n");
  EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "out 3d4 08"), 0);
  EXPECT_EQ(run.events.back(), "exit 255");
  EXPECT_EQ(run.machine->State().vga.mode, 0x03);
  EXPECT_EQ(run.machine->State().vga.text()[80 * 2], '^');  // row 2, after the first empty line
}

TEST_F(WholeShow, ABreakDuringTheWobbleWaitsForAllItsFrames) {
  // 75 s falls inside the last 1000 frames, which run from retrace 4645 (66.3 s) to 5644 (80.5 s).
  ShowRun run = PlayOnce(1, 75000 * kTicksPerMillisecond);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.console, "^C\r\n");
  EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "out 3d4 08"), 1000);
  EXPECT_EQ(run.end, ExpectedShowLength());
}

TEST_F(WholeShow, AMissingFirstPictureStopsAfterTheTitleAndTheWipe) {
  std::remove("datas1.dat");
  ShowRun run = PlayOnce(1);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.console, "Runtime error 002 at 0000:0A3C.\r\n");
  // The end time leaves out the 1000 ms that follow the wipe in a full show: the missing file is
  // noticed before that delay.
  EXPECT_EQ(run.end, RetraceStart(299) + 26 * 75 * kTicksPerMillisecond);
  EXPECT_EQ(run.machine->State().vga.mode, 0x13);
}

// Each machine holds all of its state: two shows played side by side on two
// threads, each with a break of its own, give what each gives alone.
TEST_F(WholeShow, TwoMachinesOnTwoThreadsPlayAsEachDoesAlone) {
  struct Case {
    uint32_t seed;
    std::optional<Ticks> breakAt;
  };
  // The second show's break, at 30 s, falls in the first loop of 1000 frames, about 25.9 s to 40.1
  // s.
  const Case cases[] = {{3, std::nullopt}, {7, 30000 * kTicksPerMillisecond}};
  ShowRun alone[2], together[2];
  for (int i = 0; i < 2; ++i) alone[i] = PlayOnce(cases[i].seed, cases[i].breakAt);
  {
    // The threads write different elements of the array, and the join comes before either is read.
    std::thread other([&] { together[1] = PlayOnce(cases[1].seed, cases[1].breakAt); });
    together[0] = PlayOnce(cases[0].seed, cases[0].breakAt);
    other.join();
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(together[i].status, alone[i].status) << i;
    EXPECT_EQ(together[i].console, alone[i].console) << i;
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole traces.
    EXPECT_TRUE(together[i].trace == alone[i].trace) << i;
    EXPECT_EQ(together[i].frames, alone[i].frames) << i;
    EXPECT_TRUE(together[i].machine->State() == alone[i].machine->State()) << i;
  }
  // The two cases must differ, or state leaking from one show into the other could pass unseen.
  EXPECT_NE(alone[0].frames, alone[1].frames);
  EXPECT_EQ(alone[1].status, 255);
}

}  // namespace
