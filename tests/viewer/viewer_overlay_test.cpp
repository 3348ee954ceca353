// What the viewer tells its user beside the show: the hint at the start,
// the PCs in the help and the inspector, and the clip between the in and
// out marks, handed to the screen with the settings that replay the show.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "app/viewer/inspector.h"
#include "app/viewer/show_clock.h"
#include "app/viewer/viewer.h"
#include "machine/state/pc_profiles.h"
#include "machine/dos/program_end.h"
#include "show/run_show.h"
#include "support/picture_files.h"
#include "viewer/scripted_screen.h"

namespace {

using namespace viewer_testing;

class ViewerOverlayTest : public testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }

  // The fixed seed makes the plays repeatable; a test that wants another seed, PC or hint setting
  // changes the returned copy before Play.
  ViewerSettings Settings(bool paused, double startSeconds) {
    ViewerSettings settings;
    settings.machine.seed = 7;
    settings.machine.console = &console;
    settings.paused = paused;
    settings.startSeconds = startSeconds;
    return settings;
  }

  ScratchFolder folder;
  std::string console;
  ScriptedScreen screen;
  // The viewer is built on the screen, so it must stay declared after it: members are built in
  // this order and destroyed in reverse.
  Viewer viewer{screen};
};

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

struct HintCase {
  const char* what;
  bool quiet;
  double keyAt;  // seconds after the first picture, or below 0 for no key
  // Compared with the time since the first shown picture, so 0 means that not even the first one
  // may have the hint.
  double goneBy;  // no hint from then on
};

TEST_F(ViewerOverlayTest, TheHintAtTheStartFadesAfterFourSecondsAndGoesWithTheFirstKey) {
  // The key's limit of 1.01 s leaves 10 ms, less than one frame of 14.27 ms, so the hint has to go
  // at once and not fade.
  const HintCase cases[] = {
      {"left alone", false, -1, 5},
      {"--quiet", true, -1, 0},
      {"a key after a second", false, 1, 1.01},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.what);
    // These hide the fixture's screen and viewer, so no picture or clock time carries over from
    // the case before.
    ScriptedScreen screen;
    Viewer viewer(screen);
    std::optional<WallClock::time_point> start;
    bool pressed = false;
    screen.script = [&] {
      if (!start) start = screen.Now();
      const double at = Seconds(screen.Now() - *start);
      // Seven seconds leave two more after the latest goneBy, in which pictures without the hint
      // are checked.
      if (at > 7) return Do(ViewerAction::kQuit);
      // The flag makes this a single key press; without it, the mark would be set again at each
      // later wait.
      if (c.keyAt >= 0 && at >= c.keyAt && !pressed) {
        pressed = true;
        return Do(ViewerAction::kMarkIn);  // a key that leaves the show as it is
      }
      return ViewerInputs{};
    };
    ViewerSettings settings = Settings(false, 0);
    settings.quiet = c.quiet;
    EXPECT_EQ(viewer.Play(settings), 255);
    // Seven seconds hold about 490 frames. The bound also makes sure that front() exists and that
    // the loop below has pictures to check.
    ASSERT_GT(screen.shown.size(), 100u);
    double previous = 1;
    bool faded = false;
    const auto shownFrom = [&](size_t i) { return Seconds(screen.shown[i].at - screen.shown.front().at); };
    for (size_t i = 0; i < screen.shown.size(); ++i) {
      const ViewerOverlays& o = screen.shown[i].content.overlays;
      const double at = shownFrom(i);
      if (at >= c.goneBy) {
        EXPECT_TRUE(o.hint.empty()) << "at " << at << " s";
        continue;
      }
      EXPECT_EQ(o.hint, kStartHint) << "at " << at << " s";
      if (at < 4) {
        EXPECT_EQ(o.hintOpacity, 1) << "at " << at << " s";
      }
      // The opacity may stay or fall from one picture to the next but not rise, starting from
      // full.
      EXPECT_LE(o.hintOpacity, previous) << "at " << at << " s";
      faded = faded || (o.hintOpacity > 0 && o.hintOpacity < 1);
      previous = o.hintOpacity;
    }
    // Only the case left alone keeps its hint beyond the fourth second, so it alone must show an
    // opacity strictly between 0 and 1.
    EXPECT_EQ(faded, c.goneBy > 4) << "presented while fading";
  }
}

TEST_F(ViewerOverlayTest, TheHelpSaysHowTheFrontEndChoosesThePcAndTheInspectorListsThem) {
  for (const char* choice : {"--pc NAME", "?pc=NAME"}) {
    ScriptedScreen helped;
    // Quits once the last shown picture has the help open, so the help's PC texts are read after
    // it was on the screen. The viewer must show a picture before its first wait, since back()
    // needs one.
    helped.script = [&helped] {
      return helped.shown.back().content.overlays.help ? Do(ViewerAction::kQuit) : Do(ViewerAction::kToggleHelp);
    };
    Viewer playing(helped);
    ViewerSettings settings = Settings(true, 1);
    settings.pcChoice = choice;
    settings.machine.pc = FindPcProfile("386sx-16");
    EXPECT_EQ(playing.Play(settings), 255);
    EXPECT_EQ(helped.shown.back().content.overlays.pcChoice, choice);
    EXPECT_EQ(helped.shown.back().content.overlays.pc, "386sx-16");
  }
  std::string lines;
  // Joined with line breaks, the lines can be searched in one go for the names, their order, their
  // indent and where the list wraps.
  for (const std::string& line : InspectorLines(1)) lines += line + "\n";
  EXPECT_NE(lines.find("PCs       instant 386sx-16\n          386sx-16-floppy\n          486dx2-66\n"
                       "          486dx2-66-isa\n          pentium-100\n"), std::string::npos) << lines;
}

// Marks set out of order, then the clip written, asked again while it is
// written, its progress and its end.
TEST_F(ViewerOverlayTest, TheMarksMakeTheClipAndTheScreenReportsItsProgress) {
  screen.writesClips = true;
  // Ten seconds are 700.86 retraces, rounded to 701. The in mark is 350 retraces earlier, at 351,
  // which is where one kSeekBack, about five seconds, must land.
  const uint64_t out = uint64_t(std::llround(10 * kRetracesPerSecond)), in = out - 350;
  // Each step names the retrace at which it may be given. The out mark comes first, then the seek
  // back, so the in mark is set second although it is earlier in the show.
  std::deque<std::pair<uint64_t, ViewerInput>> steps = {
      {out, {ViewerAction::kMarkOut}},        {out, {ViewerAction::kSeekBack}},
      {in, {ViewerAction::kMarkIn}},          {in, {ViewerAction::kWriteClip}},
      {in, {ViewerAction::kWriteClip}},       {in, {ViewerAction::kClipProgress, 0.5}},
      {in, {ViewerAction::kClipDone, -1, 0}}, {in, {ViewerAction::kQuit}},
  };
  std::vector<std::string> messages;
  screen.script = [&] {
    // Runs at each wait before the next step is taken, so messages[i] ends up as the last message
    // shown after step i. The two steps without a check below, the seek and the quit, still take
    // up an index.
    if (!screen.shown.empty() && !messages.empty()) messages.back() = screen.shown.back().content.overlays.message;
    // Holds a step back until the viewer stands at its retrace. If the seek landed elsewhere, the
    // remaining steps, the quit among them, would not be given.
    if (steps.empty() || viewer.Retrace() != steps.front().first) return ViewerInputs{};
    const ViewerInput next = steps.front().second;
    steps.pop_front();
    messages.push_back("");
    return ViewerInputs{next};
  };
  EXPECT_EQ(viewer.Play(Settings(true, 10)), 255);
  ASSERT_EQ(screen.clips.size(), 1u);
  const ClipRequest& clip = screen.clips[0];
  EXPECT_EQ(clip.first, in);
  EXPECT_EQ(clip.last, out);
  EXPECT_EQ(clip.seed, 7u);
  EXPECT_EQ(clip.pc, "instant");
  EXPECT_FALSE(clip.breakAtMs);
  const double last = double(viewer.Timeline().lastRetrace);
  const ViewerOverlays& o = screen.shown.back().content.overlays;
  // The bar's marks are fractions of the last retrace, while the clip request above holds the
  // retraces themselves.
  EXPECT_DOUBLE_EQ(o.clipIn, double(in) / last);
  EXPECT_DOUBLE_EQ(o.clipOut, double(out) / last);
  // One entry for each of the eight steps, so all of them were given.
  ASSERT_EQ(messages.size(), 8u);
  EXPECT_EQ(messages[0], "clip out at " + ClockText(out) + " (retrace " + std::to_string(out) + ")");
  EXPECT_EQ(messages[2], "clip in at " + ClockText(in) + " (retrace " + std::to_string(in) + ")");
  EXPECT_EQ(messages[3], "writing the clip clip-1.mp4 (" + ClockText(in) + " to " + ClockText(out) + ")");
  EXPECT_EQ(messages[4], "the clip clip-1.mp4 is still being written");
  EXPECT_EQ(messages[5], "writing the clip clip-1.mp4: 50 %");
  EXPECT_EQ(messages[6], "the clip clip-1.mp4 is written");
}

struct ClipCase {
  const char* what;
  bool writes;
  // Empty lets the clip start; other text is thrown by the screen as an OutputFailure and has to
  // appear in the message.
  std::string failure;
  const char* pc;
  // END stands for the clock text of that same retrace. Both are filled in after the play, when
  // the timeline is known.
  std::string message;  // with LAST for the show's last retrace
};

TEST_F(ViewerOverlayTest, WithoutMarksTheClipIsTheWholeShowAndAScreenWithoutClipsGivesTheCommand) {
  const ClipCase cases[] = {
      {"written", true, "", "instant", "writing the clip clip-1.mp4 (0:00.0 to END)"},
      {"on a period PC", true, "", "486dx2-66", "writing the clip clip-1.mp4 (0:00.0 to END)"},
      {"refused", true, "no room", "instant", "the clip cannot be written: no room"},
      {"no writer", false, "", "instant",
       "a clip from 0:00.0 to END: mudpinwheel-record --seed 7 --first 1 --last LAST --video clip.mp4"},
      {"no writer, a period PC", false, "", "386sx-16",
       "a clip from 0:00.0 to END: mudpinwheel-record --seed 7 --first 1 --last LAST --video clip.mp4 --pc 386sx-16"},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedScreen screen;
    screen.writesClips = c.writes;
    screen.clipFailure = c.failure;
    Viewer viewer(screen);
    int waits = 0;
    // The first wait asks for the clip and the second quits, so the reply must be in a picture
    // shown between the two.
    screen.script = [&] { return Do(++waits == 1 ? ViewerAction::kWriteClip : ViewerAction::kQuit); };
    ViewerSettings settings = Settings(true, 0);
    settings.machine.pc = FindPcProfile(c.pc);
    EXPECT_EQ(viewer.Play(settings), 255);
    const uint64_t last = viewer.Timeline().lastRetrace;
    std::string expected = c.message;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"END", ClockText(last)},
                                      std::pair<std::string, std::string>{"LAST", std::to_string(last)}}) {
      // A message without the name, as in the refused case, is left as it is; otherwise the first
      // place found is replaced.
      if (size_t at = expected.find(name); at != std::string::npos) expected.replace(at, name.size(), value);
    }
    EXPECT_EQ(screen.shown.back().content.overlays.message, expected);
    // The screen records a request only when it writes clips and has no failure set; in the other
    // cases the message is the whole result.
    if (c.writes && c.failure.empty()) {
      ASSERT_EQ(screen.clips.size(), 1u);
      // A clip without marks starts at retrace 1, not 0; that is 14 ms into the show, which the
      // message gives as 0:00.0.
      EXPECT_EQ(screen.clips[0].first, 1u);
      EXPECT_EQ(screen.clips[0].last, last);
      EXPECT_EQ(screen.clips[0].pc, c.pc);
    }
  }
}

// The recorder's frames at some retraces, for a seed.
class FramesAt : public FrameSink {
 public:
  explicit FramesAt(uint64_t retrace) : retrace_(retrace) {}
  bool WantsFrame(uint64_t retrace) const override { return retrace == retrace_; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    // The pixels stay empty if the show ends before this retrace, which the test below checks
    // before it compares.
    if (frame && retrace == retrace_) pixels = frame->pixels;
  }
  std::vector<uint32_t> pixels;

 private:
  uint64_t retrace_;
};

// A show seeded from the time of day: the clip's seed plays the same cloud.
TEST_F(ViewerOverlayTest, TheClipsSeedReplaysAShowSeededFromTheClock) {
  screen.writesClips = true;
  screen.script = [&] { return Do(screen.clips.empty() ? ViewerAction::kWriteClip : ViewerAction::kQuit); };
  // Three seconds in is about retrace 210, still within the title's 299, where the picture depends
  // on the seed.
  ViewerSettings settings = Settings(true, 3);
  // Takes away the 7 that Settings put in, so the seed has to come from the start time, fixed here
  // to keep the test repeatable.
  settings.machine.seed.reset();
  settings.machine.startTime = {13, 45, 30, 7};
  EXPECT_EQ(viewer.Play(settings), 255);
  ASSERT_EQ(screen.clips.size(), 1u);
  // Taken from the picture last shown, not worked out from the three seconds, so both plays are
  // compared at the same retrace.
  const uint64_t retrace = screen.shown.back().retrace;
  FramesAt sink(retrace);
  MachineConfig config;
  config.seed = screen.clips[0].seed;
  config.sink = &sink;
  config.console = &console;
  StartMachine(config);
  // The end of the program may arrive as an exception. It is dropped because the test needs only
  // the frame the sink has kept by then.
  try {
    RunShow();
  } catch (const ProgramEnd&) {
  }
  ASSERT_FALSE(sink.pixels.empty());
  EXPECT_TRUE(sink.pixels == screen.shown.back().pixels) << "the cloud at retrace " << retrace;
}

}  // namespace
