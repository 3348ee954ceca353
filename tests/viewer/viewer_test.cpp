// The viewer, driven by a scripted screen on a clock of its own: input is
// pushed in, what is presented is checked. Seeking is exact, pausing shows
// nothing new, stepping moves one retrace, speed keeps the frames and the
// end, and the show starts whatever its pictures do.
#include "app/viewer/viewer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "app/common/output_failure.h"
#include "app/viewer/show_clock.h"
#include "machine/state/break_request.h"
#include "machine/state/pc_profiles.h"
#include "show/play_show.h"
#include "support/picture_files.h"
#include "viewer/scripted_screen.h"

namespace {

using namespace std::chrono_literals;
using namespace viewer_testing;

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
  Machine machine;
  PlayShow(machine, config);
  return sink.frames;
}

ShowTimeline Measured() {
  MachineConfig config;
  config.seed = 7;
  return MeasureShow(config);
}


class ViewerTest : public testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }

  ViewerSettings Settings(bool paused = false, double startSeconds = 0, double speed = 1) {
    ViewerSettings settings;
    settings.machine.seed = 7;
    settings.machine.console = &console;
    settings.paused = paused;
    settings.startSeconds = startSeconds;
    settings.speed = speed;
    return settings;
  }
  int Play(bool paused = false, double startSeconds = 0, double speed = 1) {
    return viewer.Play(Settings(paused, startSeconds, speed));
  }

  ScratchFolder folder;
  std::string console;
  ScriptedScreen screen;
  Viewer viewer{screen};
};

double Seconds(uint64_t retrace) { return double(retrace) / kRetracesPerSecond; }

// `input` once the viewer shows `at` (paused), then a quit once it shows the frame after.
std::function<ViewerInputs()> ThenQuit(const Viewer& viewer, uint64_t at, const ViewerInputs& input) {
  auto done = std::make_shared<bool>(false);
  return [=, &viewer] {
    if (*done) return Do(ViewerAction::kQuit);
    if (viewer.Retrace() != at) return ViewerInputs{};
    *done = true;
    return input;
  };
}

TEST_F(ViewerTest, ASeekShowsExactlyTheRecordersFrameFromBeforeAndAfter) {
  // Targets across the show: its first frame, scene starts, the middle of a
  // scene, its last frame.
  const ShowTimeline timeline = Measured();
  std::set<uint64_t> targets = {1, 2800, timeline.lastRetrace};
  for (const SceneMark& scene : timeline.scenes) targets.insert(scene.retrace);
  const auto reference = ReferenceFrames(targets);
  for (uint64_t target : targets) {
    for (uint64_t from : {uint64_t(1), timeline.lastRetrace}) {
      if (from == target) continue;
      SCOPED_TRACE("to " + std::to_string(target) + " from " + std::to_string(from));
      ScriptedScreen screen;
      Viewer viewer(screen);
      screen.script = ThenQuit(viewer, from, Do(ViewerAction::kSeekTo, double(target) / double(timeline.lastRetrace)));
      EXPECT_EQ(viewer.Play(Settings(true, Seconds(from))), 255);
      ASSERT_FALSE(screen.shown.empty());
      EXPECT_EQ(screen.shown.front().retrace, from);
      EXPECT_EQ(screen.shown.back().retrace, target);
      EXPECT_TRUE(screen.shown.back().pixels == reference.at(target));
    }
  }
}

TEST_F(ViewerTest, PausedNothingNewIsShownAndStepsMoveOneRetrace) {
  std::deque<ViewerAction> actions = {ViewerAction::kStepForward, ViewerAction::kStepForward, ViewerAction::kStepBack,
                                      ViewerAction::kQuit};
  int idleWaits = 0;
  screen.script = [&] {
    // Ten waits with nothing to do between the steps.
    if (++idleWaits % 10 != 0) return ViewerInputs{};
    const ViewerAction next = actions.front();
    actions.pop_front();
    return Do(next);
  };
  EXPECT_EQ(Play(true, 20), 255);
  std::vector<uint64_t> retraces;
  std::set<uint64_t> serials;
  for (const Shown& s : screen.shown) {
    if (retraces.empty() || retraces.back() != s.retrace) retraces.push_back(s.retrace);
    serials.insert(s.serial);
    EXPECT_TRUE(s.content.paused && s.content.overlays.pausedMark && s.content.overlays.seekBar);
  }
  const uint64_t start = retraces.front();
  EXPECT_EQ(retraces, (std::vector<uint64_t>{start, start + 1, start + 2, start + 1}));
  EXPECT_LE(serials.size(), 4u) << "a frame of its own for each stop, none while waiting";
  EXPECT_LE(screen.shown.size(), 8u) << "presented once a stop and when the seek bar hides, not at every wait";
  EXPECT_GE(screen.waits, 40);
}

TEST_F(ViewerTest, AtEightTimesTheFramesShownAreTheShowsInOrderAndItEndsTheSame) {
  screen.drawCost = 5ms;  // slower than eight frames a VGA frame: most are skipped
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

// A frame is drawn as soon as the show reaches it and shown when it is due:
// however long the drawing takes (within a frame), each goes to the display
// on the VGA's beat, and none is skipped for it. (The first few after the
// seek, due at once, are late by the drawing until the beat is caught.)
TEST_F(ViewerTest, AFrameSlowToDrawIsStillShownOnTheBeat) {
  screen.drawCost = 10ms;  // of the 14.3 ms a frame lasts
  const uint64_t start = uint64_t(28 * kRetracesPerSecond), from = start + 5, to = from + uint64_t(kRetracesPerSecond);
  std::set<WallClock::time_point> wakes;  // the moments waited for
  screen.script = [&] {
    wakes.insert(screen.Now());
    return viewer.Retrace() >= to ? Do(ViewerAction::kQuit) : ViewerInputs{};
  };
  Play(false, Seconds(start));
  std::vector<const Shown*> inside;
  for (const Shown& s : screen.shown) {
    if (s.retrace > from && s.retrace < to) inside.push_back(&s);  // the quit comes before `to` is shown
  }
  ASSERT_EQ(inside.size(), to - from - 1) << "every frame here changes, and each is shown";
  const Shown& first = *inside.front();
  for (const Shown* s : inside) {
    ASSERT_EQ(wakes.count(s->at), 1u) << "retrace " << s->retrace << " is shown the moment its wait ends";
    const auto due = first.at + VirtualToWall(Ticks(s->retrace - first.retrace) * kTicksPerFrame);
    ASSERT_LE(std::chrono::abs(s->at - due), 1us) << "retrace " << s->retrace;
  }
}

// On a display of a known refresh rate, at most one frame a refresh is
// presented, each the show's own; without one, every frame that changed.
struct RefreshCase {
  double hertz, speed;
  size_t least, most;  // frames presented in the 2 s (of the show) from 28 s, where every frame changes
};

class ViewerRefresh : public ViewerTest, public testing::WithParamInterface<RefreshCase> {};

TEST_P(ViewerRefresh, AtMostOneFrameARefreshIsPresented) {
  const RefreshCase& c = GetParam();
  screen.refresh = c.hertz;
  const uint64_t from = uint64_t(28 * kRetracesPerSecond), to = from + uint64_t(2 * kRetracesPerSecond);
  screen.script = [&] { return viewer.Retrace() >= to ? Do(ViewerAction::kQuit) : ViewerInputs{}; };
  Play(false, 28, c.speed);
  std::vector<const Shown*> inside;
  std::set<uint64_t> retraces;
  for (const Shown& s : screen.shown) {
    if (s.retrace > from && s.retrace <= to) inside.push_back(&s), retraces.insert(s.retrace);
  }
  EXPECT_GE(inside.size(), c.least);
  EXPECT_LE(inside.size(), c.most);
  if (c.hertz > 0) {
    const double period = 1e9 / c.hertz;
    for (size_t i = 1; i < inside.size(); ++i) {
      const auto refresh = [&](const Shown* s) { return std::floor(double(s->at.time_since_epoch().count()) / period); };
      ASSERT_GT(refresh(inside[i]), refresh(inside[i - 1])) << "two frames in one refresh, at " << inside[i]->retrace;
    }
  }
  const auto reference = ReferenceFrames(retraces);
  for (const Shown* s : inside) ASSERT_TRUE(s->pixels == reference.at(s->retrace)) << s->retrace;
}

// 140 retraces in the 2 s: all of them, then one a refresh at 60 Hz (120),
// at 30 Hz (60), and at 60 Hz four times as fast (the 2 s last 0.5 s: 30).
INSTANTIATE_TEST_SUITE_P(Rates, ViewerRefresh,
                         testing::Values(RefreshCase{0, 1, 139, 141}, RefreshCase{60, 1, 118, 121},
                                         RefreshCase{30, 1, 58, 61}, RefreshCase{60, 4, 28, 31}));

// A seek past the end, the next-scene key in the last scene, a click at the
// seek bar's end and End all show the end paused; playing on ends the show.
TEST_F(ViewerTest, EveryWayToTheEndShowsItPausedAndPlayingOnEndsTheShow) {
  const struct {
    const char* what;
    ViewerInput input;
    double start;
  } cases[] = {{"seek forward", {ViewerAction::kSeekForward}, 70},
               {"next scene", {ViewerAction::kNextScene}, 75},  // in the end screen, the last scene
               {"the bar's end", {ViewerAction::kSeekTo, 1.0}, 75},
               {"End", {ViewerAction::kToEnd}, 10}};
  for (const auto& c : cases) {
    ScriptedScreen screen;
    Viewer viewer(screen);
    int pausedWaits = 0;
    screen.script = [&] {
      if (!viewer.Paused()) return ViewerInputs{c.input};  // again and again, past the end
      return ++pausedWaits == 3 ? Do(ViewerAction::kTogglePause) : ViewerInputs{};
    };
    EXPECT_EQ(viewer.Play(Settings(false, c.start)), 0) << c.what;
    EXPECT_EQ(pausedWaits, 3) << c.what << ": the end was not held";
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.back().retrace, viewer.Timeline().lastRetrace) << c.what;
  }
}

// A seek bar position past either end goes to that end; one that is no
// number is ignored.
TEST_F(ViewerTest, SeekBarPositionsOutsideTheBarAreClampedAndNoNumberIsIgnored) {
  std::deque<ViewerInputs> script = {Do(ViewerAction::kSeekTo, std::nan("")), Do(ViewerAction::kSeekTo, -5),
                                     Do(ViewerAction::kSeekTo, 7)};
  std::vector<uint64_t> shownAtEachInput;
  screen.script = [&] {
    if (screen.shown.empty()) return ViewerInputs{};
    shownAtEachInput.push_back(screen.shown.back().retrace);
    if (script.empty()) return Do(ViewerAction::kQuit);
    ViewerInputs next = script.front();
    script.pop_front();
    return next;
  };
  EXPECT_EQ(Play(true, 20), 255);
  const uint64_t start = uint64_t(std::llround(20 * kRetracesPerSecond));
  EXPECT_EQ(shownAtEachInput, (std::vector<uint64_t>{start, start, 1, viewer.Timeline().lastRetrace}));
}

// Several seeks handled in one batch of input (keys pressed faster than the
// frames come) go on from one another: two steps are two, not one or more.
TEST_F(ViewerTest, SeeksInOneBatchOfInputAddUp) {
  const ShowTimeline timeline = Measured();
  const uint64_t start = uint64_t(std::llround(30 * kRetracesPerSecond));
  const uint64_t step = uint64_t(std::llround(5 * kRetracesPerSecond));
  // The scenes around the start: the two after it, and the two it is well into.
  std::vector<uint64_t> after, before;
  for (const SceneMark& scene : timeline.scenes) {
    if (scene.retrace > start) after.push_back(scene.retrace);
    else before.push_back(scene.retrace);
  }
  ASSERT_GE(after.size(), 2u);
  ASSERT_GE(before.size(), 2u);
  ASSERT_LE(before.back() + 70, start) << "the start must lie well into its scene";
  const uint64_t half = uint64_t(std::llround(0.5 * double(timeline.lastRetrace)));
  const ViewerInput forward{ViewerAction::kSeekForward}, back{ViewerAction::kSeekBack};
  const ViewerInput next{ViewerAction::kNextScene}, previous{ViewerAction::kPreviousScene};
  const ViewerInput stepBack{ViewerAction::kStepBack}, toHalf{ViewerAction::kSeekTo, 0.5};
  const struct {
    const char* what;
    ViewerInputs batch;
    uint64_t shown;
  } cases[] = {
      {"two steps forward", {forward, forward}, start + 2 * step},
      {"three steps back", {back, back, back}, start - 3 * step},
      {"forward and back", {forward, back}, start},
      {"two next scenes", {next, next}, after[1]},
      {"two previous scenes", {previous, previous}, before[before.size() - 2]},
      {"next scene and a step back", {next, back}, after[0] - step},
      {"two frame steps back", {stepBack, stepBack}, start - 2},
      {"the bar's middle and a step forward", {toHalf, forward}, half + step},
  };
  for (const auto& c : cases) {
    ScriptedScreen screen;
    Viewer viewer(screen);
    screen.script = ThenQuit(viewer, start, c.batch);
    EXPECT_EQ(viewer.Play(Settings(true, Seconds(start))), 255) << c.what;
    ASSERT_FALSE(screen.shown.empty()) << c.what;
    EXPECT_EQ(screen.shown.back().retrace, c.shown) << c.what;
  }
}

// Esc closes the help and the inspector first, then leaves fullscreen, and
// quits only when none of them is open.
// A close ends the program with the status the screen was told to end
// with (a terminal's Ctrl-C: 130), or 255 when it was just closed.
TEST_F(ViewerTest, ACloseEndsWithTheStatusItCarries) {
  for (int status : {0, 130, 143}) {
    ScriptedScreen closing;
    closing.script = [status] { return ViewerInputs{{ViewerAction::kClose, -1, status}}; };
    Viewer playing(closing);
    EXPECT_EQ(playing.Play(Settings(true, 1)), status ? status : 255) << status;
  }
}

TEST_F(ViewerTest, AScreenshotThatCannotBeSavedSaysWhy) {
  screen.shotFailure = "cannot write shots/mudpinwheel-000070.png: Permission denied";
  screen.script = ThenQuit(viewer, 70, Do(ViewerAction::kScreenshot));
  EXPECT_EQ(Play(true, Seconds(70)), 255);
  ASSERT_EQ(screen.shots, (std::vector<uint64_t>{70}));
  EXPECT_EQ(screen.shown.back().content.overlays.message,
            "the screenshot could not be saved: cannot write shots/mudpinwheel-000070.png: Permission denied");
}

TEST_F(ViewerTest, TheHelpNamesThePcTheShowPlaysOn) {
  for (const char* pc : {"instant", "486dx2-66"}) {
    ScriptedScreen helped;
    helped.script = [&helped] {
      return helped.shown.back().content.overlays.help ? Do(ViewerAction::kQuit) : Do(ViewerAction::kToggleHelp);
    };
    Viewer playing(helped);
    ViewerSettings settings = Settings(true, 1);
    settings.machine.pc = FindPcProfile(pc);
    EXPECT_EQ(playing.Play(settings), 255);
    EXPECT_EQ(helped.shown.back().content.overlays.pc, pc);
  }
}

TEST_F(ViewerTest, EscClosesTheOverlaysThenLeavesFullscreenThenQuits) {
  std::deque<ViewerInputs> script = {Do(ViewerAction::kToggleHelp),       Do(ViewerAction::kToggleInspector),
                                     Do(ViewerAction::kToggleFullscreen), Do(ViewerAction::kEscape),
                                     Do(ViewerAction::kEscape),           Do(ViewerAction::kEscape)};
  std::vector<std::pair<bool, bool>> overlaysAtEsc;  // help, inspector
  std::vector<bool> fullscreenAtEsc;
  screen.script = [&] {
    if (script.empty()) return Do(ViewerAction::kQuit);  // not reached when Esc quits
    ViewerInputs next = script.front();
    script.pop_front();
    if (next[0].action == ViewerAction::kEscape) {
      const ViewerOverlays& o = screen.shown.back().content.overlays;
      overlaysAtEsc.push_back({o.help, !o.inspector.empty()});
      fullscreenAtEsc.push_back(screen.fullscreen);
    }
    return next;
  };
  EXPECT_EQ(Play(true, 20), 255);
  EXPECT_TRUE(script.empty()) << "Esc quit early";
  using Open = std::pair<bool, bool>;
  EXPECT_EQ(overlaysAtEsc, (std::vector<Open>{{true, true}, {false, false}, {false, false}}));
  EXPECT_EQ(fullscreenAtEsc, (std::vector<bool>{true, true, false}));
}

// A Ctrl-C from the terminal while paused is a break at that moment, even
// when a seek comes before the next retrace.
TEST_F(ViewerTest, ABreakWhilePausedSurvivesASeek) {
  int waits = 0;
  screen.script = [&] {
    if (++waits == 2) {
      RequestBreak();  // as the SIGINT handler does
      return Do(ViewerAction::kSeekForward);
    }
    return waits == 4 ? Do(ViewerAction::kTogglePause) : ViewerInputs{};
  };
  EXPECT_EQ(Play(true, 10, 8), 255);
  EXPECT_EQ(console, "^C\r\n");
}

TEST_F(ViewerTest, ABreakKeepsItsVirtualTimeThroughASeekBackAndSaysWhenItActs) {
  // A break at 5 s, then back to the start: the show still ends with the
  // break at its next line of output, the end screen's first.
  const ShowTimeline timeline = Measured();
  bool broke = false, back = false;
  uint64_t brokeAt = 0;
  std::string notice;
  screen.script = [&] {
    if (!broke && viewer.Retrace() >= 350) {
      broke = true;
      brokeAt = viewer.Retrace();
      return Do(ViewerAction::kBreak);
    }
    if (broke && !back) {
      back = true;
      notice = viewer.Content().overlays.message;
      return Do(ViewerAction::kToStart);
    }
    return ViewerInputs{};
  };
  EXPECT_EQ(Play(false, 0, 8), 255);
  EXPECT_EQ(console, "^C\r\n");
  EXPECT_LT(viewer.Timeline().lastRetrace, 5000u) << "the timeline ends where the break acts";
  // At 8 times the pace, from the break to the end screen's first line,
  // which the show without a break writes too.
  const uint64_t line = viewer.Timeline().lastRetrace;
  ASSERT_TRUE(timeline.BreakEnd(brokeAt));
  EXPECT_NEAR(double(*timeline.BreakEnd(brokeAt)), double(line), 1);
  const long seconds = std::lround(double(*timeline.BreakEnd(brokeAt) - brokeAt) / kRetracesPerSecond / 8);
  EXPECT_GT(seconds, 5);
  EXPECT_EQ(notice, "break: the show ends at its next line of console output, in " + std::to_string(seconds) + " s");
  EXPECT_LT(line, timeline.lastRetrace);
}

// With a picture missing, the start says which, the seek bar ends where the
// show will stop, and the end is reached as it would be.
TEST_F(ViewerTest, AMissingPictureIsAnnouncedAtTheStartAndTheBarEndsWhereTheShowStops) {
  ASSERT_EQ(::unlink("datas2.dat"), 0);
  const ShowTimeline timeline = Measured();
  ASSERT_TRUE(timeline.complete);
  ASSERT_EQ(timeline.status, 2);
  ViewerSettings settings = Settings(true);
  settings.pictureHelp = "make a set";
  screen.script = [&] { return Do(ViewerAction::kQuit); };
  EXPECT_EQ(viewer.Play(settings), 255);
  ASSERT_FALSE(screen.shown.empty());
  const ScreenContent& first = screen.shown.front().content;
  EXPECT_EQ(first.overlays.message, "cannot read the picture datas2.dat in " + folder.Path() + " (make a set)");
  EXPECT_TRUE(first.lengthKnown);
  EXPECT_EQ(first.lastRetrace, timeline.lastRetrace);
  EXPECT_EQ(first.overlays.time, "0:00.0 / " + ClockText(timeline.lastRetrace));
}

// The time under the pointer on the seek bar, and the seek bar shown for it.
TEST_F(ViewerTest, ThePointerOnTheSeekBarShowsTheTimeThere) {
  int waits = 0;
  screen.script = [&] {
    ++waits;
    if (waits == 1) return Do(ViewerAction::kPointer, 0.5);
    if (waits == 2) return Do(ViewerAction::kPointer, -1);
    return Do(ViewerAction::kQuit);
  };
  EXPECT_EQ(Play(false, 10), 255);
  ASSERT_GE(screen.shown.size(), 2u);
  const ViewerOverlays& over = screen.shown[screen.shown.size() - 2].content.overlays;
  EXPECT_TRUE(over.seekBar);
  EXPECT_EQ(over.hoverTime, ClockText(uint64_t(std::llround(0.5 * double(viewer.Timeline().lastRetrace)))));
  const ViewerOverlays& off = screen.shown.back().content.overlays;
  EXPECT_TRUE(off.seekBar);
  EXPECT_TRUE(off.hoverTime.empty());
}

// Looping, the show starts again at its end, and again, until it is quit.
TEST_F(ViewerTest, LoopingTheShowStartsAgainAtItsEnd) {
  ViewerSettings settings = Settings(false, 78, 8);
  settings.loop = true;
  int starts = 0;
  uint64_t previous = 0;
  std::vector<uint64_t> startedAt;
  screen.script = [&] {
    const bool again = viewer.Retrace() < previous;
    previous = viewer.Retrace();
    if (again) startedAt.push_back(viewer.Retrace());
    if (again && ++starts == 2) return Do(ViewerAction::kQuit);
    if (again) return Do(ViewerAction::kToEnd);  // the end of the show, paused, at once
    return viewer.Paused() ? Do(ViewerAction::kTogglePause) : ViewerInputs{};
  };
  EXPECT_EQ(viewer.Play(settings), 255);
  EXPECT_EQ(startedAt, (std::vector<uint64_t>{1, 1}));
}

// A picture that is a terminal nobody types into: the show plays up to the
// read that waits, every key works meanwhile, and a quit ends it.
TEST_F(ViewerTest, APictureThatBlocksLetsTheShowStartAndTheKeysWork) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  ASSERT_EQ(::unlink("datas1.dat"), 0);
  ASSERT_EQ(::symlink(::ptsname(terminal), "datas1.dat"), 0);
  const ShowTimeline timeline = Measured();
  EXPECT_FALSE(timeline.complete);
  ASSERT_GT(timeline.lastRetrace, 100u) << "measured up to the read";

  // At 8 times the pace to the read; there, a screenshot, back to the start,
  // and at the read again, a quit.
  uint64_t blockedAt = 0;
  int reads = 0;
  screen.script = [&] {
    if (viewer.Retrace() < timeline.lastRetrace) return ViewerInputs{};
    blockedAt = viewer.Retrace();
    ++reads;
    if (reads == 1) return ViewerInputs{{ViewerAction::kScreenshot}, {ViewerAction::kToStart}};
    return Do(ViewerAction::kQuit);
  };
  EXPECT_EQ(Play(false, 3, 8), 255);
  ::close(terminal);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(blockedAt, timeline.lastRetrace);
  EXPECT_EQ(screen.shots, std::vector<uint64_t>{timeline.lastRetrace});
  bool restarted = false;
  for (const Shown& s : screen.shown) restarted |= s.retrace == 1;
  EXPECT_TRUE(restarted) << "Home while blocked went back to the start";
  EXPECT_FALSE(screen.shown.back().content.lengthKnown);
  EXPECT_EQ(screen.shown.back().content.overlays.time, ClockText(screen.shown.back().retrace) + " / ?");
}

// The viewer reads each picture once: seeks replay the pictures as they were
// then, whatever has become of the files.
TEST_F(ViewerTest, SeeksReplayThePicturesAsTheyWereReadAtTheStart) {
  const ShowTimeline timeline = Measured();
  const uint64_t target = timeline.NextSceneStart(timeline.NextSceneStart(1));  // Home, then PgDn twice
  const auto reference = ReferenceFrames({target});
  const std::string names[] = {"datas1.dat", "datas2.dat", "datas3.dat"};
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the pictures deleted",
       [&] {
         for (const std::string& name : names) std::remove(name.c_str());
       }},
      {"the pictures swapped",
       [&] {
         for (int n = 0; n < 3; ++n) WriteFile(names[n], SamplePicture((n + 1) % 3 + 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteSamplePictures();
    ScriptedScreen screen;
    Viewer viewer(screen);
    std::deque<ViewerInputs> steps = {
        {}, Do(ViewerAction::kToStart), Do(ViewerAction::kNextScene), Do(ViewerAction::kNextScene)};
    screen.script = [&] {
      if (steps.empty()) return Do(ViewerAction::kQuit);
      if (steps.size() == 4) c.change();  // the show is on the screen: the files change
      ViewerInputs next = steps.front();
      steps.pop_front();
      return next;
    };
    EXPECT_EQ(viewer.Play(Settings(true, 45)), 255);
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.back().retrace, target);
    EXPECT_TRUE(screen.shown.back().pixels == reference.at(target));
  }
}

}  // namespace
