// The viewer, driven by a scripted screen on a clock of its own: seeking is
// exact, pausing shows nothing new, stepping moves one retrace, speed keeps
// the frames and the end.
#include "app/viewer/viewer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "machine/break_request.h"
#include "machine/program_end.h"
#include "show/run_show.h"
#include "support/picture_files.h"

namespace {

using namespace std::chrono_literals;

// The recorder's frames at some retraces: the same show, no viewer.
class ReferenceSink : public FrameSink {
 public:
  explicit ReferenceSink(std::set<uint64_t> wanted) : wanted_(std::move(wanted)) {}
  bool WantsFrame(uint64_t retrace) const override { return wanted_.count(retrace) > 0; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    if (frame) frames[retrace] = frame->pixels;
  }
  std::map<uint64_t, std::vector<uint32_t>> frames;

 private:
  std::set<uint64_t> wanted_;
};

std::map<uint64_t, std::vector<uint32_t>> ReferenceFrames(std::set<uint64_t> retraces) {
  ReferenceSink sink(std::move(retraces));
  MachineConfig config;
  config.sink = &sink;
  config.seed = 7;
  std::string console;
  config.console = &console;
  StartMachine(config);
  try {
    RunShow();
  } catch (const ProgramEnd&) {
  }
  return sink.frames;
}

struct Shown {
  uint64_t retrace;
  uint64_t serial;
  std::vector<uint32_t> pixels;
};

// Time moves only when the viewer waits (to the moment it waits for) and
// when a frame is presented (`presentCost`). `script` runs at each wait
// with the viewer's retrace; it may act on the viewer.
class ScriptedScreen : public ViewerScreen {
 public:
  void Present(const Image& frame, const Viewer& viewer) override {
    shown.push_back({viewer.Retrace(), viewer.FrameSerial(), frame.pixels});
    now_ += presentCost;
  }
  void WaitForInput(Viewer& viewer, std::optional<WallClock::time_point> until) override {
    ++waits;
    if (until) now_ = std::max(now_, *until);
    if (script) script(viewer);
  }
  void ToggleFullscreen() override {}
  std::string SaveScreenshot(const Image&, uint64_t) override { return ""; }
  WallClock::time_point Now() const override { return now_; }

  std::vector<Shown> shown;
  std::function<void(Viewer&)> script;
  WallClock::duration presentCost = 0ns;
  int waits = 0;

 private:
  WallClock::time_point now_ = WallClock::time_point() + 1h;
};

class ViewerTest : public testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }

  int Play(bool paused = false, double startSeconds = 0, double speed = 1) {
    ViewerSettings settings;
    settings.machine.seed = 7;
    settings.machine.console = &console;
    settings.paused = paused;
    settings.startSeconds = startSeconds;
    settings.speed = speed;
    try {
      return viewer.Play(settings);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }

  ScratchFolder folder;
  std::string console;
  ScriptedScreen screen;
  Viewer viewer{screen};
};

// Acts once the viewer shows `at` (paused), then quits once it shows the frame after.
std::function<void(Viewer&)> SeekThenQuit(uint64_t at, std::function<void(Viewer&)> seek) {
  auto done = std::make_shared<bool>(false);
  return [=](Viewer& viewer) {
    if (*done) viewer.Act(ViewerAction::kQuit);
    if (viewer.Retrace() != at) return;
    *done = true;
    seek(viewer);
  };
}

TEST_F(ViewerTest, ASeekShowsExactlyTheRecordersFrameFromBeforeAndAfter) {
  // Targets across the show: its first frame, scene starts, the middle of a
  // scene, its last frame.
  const ShowTimeline timeline = [] {
    MachineConfig config;
    config.seed = 7;
    return MeasureShow(config);
  }();
  std::set<uint64_t> targets = {1, 2800, timeline.lastRetrace};
  for (const SceneMark& scene : timeline.scenes) targets.insert(scene.retrace);
  const auto reference = ReferenceFrames(targets);
  for (uint64_t target : targets) {
    for (uint64_t from : {uint64_t(1), timeline.lastRetrace}) {
      if (from == target) continue;
      SCOPED_TRACE("to " + std::to_string(target) + " from " + std::to_string(from));
      ScriptedScreen screen;
      Viewer viewer(screen);
      screen.script = SeekThenQuit(from, [&](Viewer& v) {
        v.SeekToFraction(double(target) / double(v.Timeline().lastRetrace));
      });
      ViewerSettings settings;
      settings.machine.seed = 7;
      settings.machine.console = &console;
      settings.paused = true;
      settings.startSeconds = double(from) * kTicksPerFrame / kTicksPerMillisecond / 1000;
      int status = 0;
      try {
        status = viewer.Play(settings);
      } catch (const ProgramEnd& end) {
        status = end.status;
      }
      EXPECT_EQ(status, 255);
      ASSERT_FALSE(screen.shown.empty());
      EXPECT_EQ(screen.shown.front().retrace, from);
      EXPECT_EQ(screen.shown.back().retrace, target);
      EXPECT_TRUE(screen.shown.back().pixels == reference.at(target));
    }
  }
}

TEST_F(ViewerTest, PausedNothingNewIsShownAndStepsMoveOneRetrace) {
  std::deque<ViewerAction> actions = {ViewerAction::kStepForward, ViewerAction::kStepForward,
                                      ViewerAction::kStepBack, ViewerAction::kQuit};
  int idleWaits = 0;
  screen.script = [&](Viewer& v) {
    // Ten waits with nothing to do between the steps.
    if (++idleWaits % 10 != 0) return;
    const ViewerAction next = actions.front();
    actions.pop_front();
    v.Act(next);
  };
  EXPECT_EQ(Play(true, 20), 255);
  std::vector<uint64_t> retraces;
  std::set<uint64_t> serials;
  for (const Shown& s : screen.shown) {
    if (retraces.empty() || retraces.back() != s.retrace) retraces.push_back(s.retrace);
    serials.insert(s.serial);
  }
  const uint64_t start = retraces.front();
  EXPECT_EQ(retraces, (std::vector<uint64_t>{start, start + 1, start + 2, start + 1}));
  EXPECT_LE(serials.size(), 4u) << "a frame of its own for each stop, none while waiting";
  EXPECT_LE(screen.shown.size(), 8u) << "presented once a stop and when the seek bar hides, not at every wait";
  EXPECT_GE(screen.waits, 40);
}

TEST_F(ViewerTest, AtEightTimesTheFramesShownAreTheShowsInOrderAndItEndsTheSame) {
  screen.presentCost = 5ms;  // slower than eight frames a VGA frame: most are skipped
  const int status = Play(false, 60, 8);
  EXPECT_EQ(status, 0);
  ASSERT_GT(screen.shown.size(), 10u);
  std::set<uint64_t> retraces;
  for (size_t i = 0; i < screen.shown.size(); ++i) {
    if (i > 0) {
      ASSERT_GT(screen.shown[i].retrace, screen.shown[i - 1].retrace);
    }
    retraces.insert(screen.shown[i].retrace);
  }
  const uint64_t first = screen.shown.front().retrace, last = screen.shown.back().retrace;
  EXPECT_LT(retraces.size(), (last - first) / 2) << "frames were skipped";
  const auto reference = ReferenceFrames(retraces);
  for (const Shown& s : screen.shown) ASSERT_TRUE(s.pixels == reference.at(s.retrace)) << s.retrace;
}

TEST_F(ViewerTest, SeekingPastTheEndShowsTheLastFramePausedAndPlayingOnEndsTheShow) {
  int pausedWaits = 0;
  screen.script = [&](Viewer& v) {
    if (!v.Paused()) return v.Act(ViewerAction::kSeekForward);  // again and again, past the end
    if (++pausedWaits == 3) v.Act(ViewerAction::kTogglePause);
  };
  EXPECT_EQ(Play(false, 70), 0);
  EXPECT_EQ(screen.shown.back().retrace, viewer.Timeline().lastRetrace);
}

// The end reached by the next-scene key or a click at the seek bar's end is
// shown paused, as a seek past it is; playing on ends the show.
TEST_F(ViewerTest, TheLastScenesNextSceneAndTheBarsEndShowTheEndPaused) {
  for (bool click : {false, true}) {
    ScriptedScreen screen;
    Viewer viewer(screen);
    int pausedWaits = 0;
    screen.script = [&](Viewer& v) {
      if (!v.Paused()) return click ? v.SeekToFraction(1.0) : v.Act(ViewerAction::kNextScene);
      if (++pausedWaits == 3) v.Act(ViewerAction::kTogglePause);
    };
    ViewerSettings settings;
    settings.machine.seed = 7;
    settings.machine.console = &console;
    settings.startSeconds = 75;  // in the end screen, the last scene
    int status = -1;
    try {
      status = viewer.Play(settings);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 0) << click;
    EXPECT_EQ(pausedWaits, 3) << click << ": the end was not held";
    EXPECT_EQ(screen.shown.back().retrace, viewer.Timeline().lastRetrace) << click;
  }
}

// A Ctrl-C from the terminal while paused is a break at that moment, even
// when a seek comes before the next retrace.
TEST_F(ViewerTest, ABreakWhilePausedSurvivesASeek) {
  int waits = 0;
  screen.script = [&](Viewer& v) {
    if (++waits == 2) {
      RequestBreak();  // as the SIGINT handler does
      v.Act(ViewerAction::kSeekForward);
    }
    if (waits == 4) v.Act(ViewerAction::kTogglePause);
  };
  EXPECT_EQ(Play(true, 10, 8), 255);
  EXPECT_EQ(console, "^C\r\n");
}

TEST_F(ViewerTest, ABreakKeepsItsVirtualTimeThroughASeekBack) {
  // A break at 5 s, then back to the start: the show still ends with the
  // break at its next line of output, the end screen's first.
  bool broke = false, back = false;
  screen.script = [&](Viewer& v) {
    if (!broke && v.Retrace() >= 350) {
      broke = true;
      v.Act(ViewerAction::kBreak);
    }
    if (broke && !back) {
      back = true;
      v.Act(ViewerAction::kToStart);
    }
  };
  EXPECT_EQ(Play(false, 0, 8), 255);
  EXPECT_EQ(console, "^C\r\n");
  EXPECT_LT(viewer.Timeline().lastRetrace, 5000u) << "the timeline ends where the break acts";
}

}  // namespace
