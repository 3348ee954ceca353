// The viewer around the show: pause, seek, frame step, speed and the
// overlays, the same for every front end. It is the machine's frame sink;
// a front end (a window, a web page) supplies a ViewerScreen, which hands
// over its input and shows what the viewer gives it.
//
// Seeking is replay: the machine is deterministic for its settings, so to go
// to retrace K the viewer ends the running show, starts the machine again and
// lets it run without drawing until K. The show never learns of it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/common/speeds.h"
#include "app/common/timeline.h"
#include "app/viewer/pacer.h"
#include "app/viewer/shown_frame.h"
#include "app/viewer/viewer_screen.h"
#include "machine/dos/file_cache.h"
#include "machine/frames/frame_sink.h"
#include "machine/machine.h"
#include "show/state/show_state.h"

struct ViewerSettings {
  MachineConfig machine;    // the seed or the time of day, fixed for every replay
  bool paused = false;      // start paused on the first frame
  double startSeconds = 0;  // where to start
  double speed = 1;         // one of the values of kSpeeds
  bool loop = false;        // at its end the show starts again
  // How to make or choose a set of pictures, for the notice of a missing one.
  std::string pictureHelp;
  // How the front end chooses a PC, for the help ("--pc NAME").
  std::string pcChoice = "--pc NAME";
  bool quiet = false;  // no hint at the start
  // The pictures' folder as the notice names it (as the user typed it);
  // empty: the current folder's path.
  std::string picturesFolder;
};

// The hint at the start: shown for a while, then fading out.
constexpr const char* kStartHint = "F1 or H: the keys";
constexpr auto kHintShown = std::chrono::seconds(4), kHintFading = std::chrono::seconds(1);

// The status of a quit or a close, as of a break.
constexpr int kQuitStatus = 255;

// Screenshots are 4:3 at this size, scaled as the recorder's videos are.
constexpr int kScreenshotWidth = 1600, kScreenshotHeight = 1200;

class Viewer : public FrameSink {
 public:
  explicit Viewer(ViewerScreen& screen) : screen_(screen) {}

  // Plays the show until the program ends; returns its exit status, 255
  // when the viewer was quit.
  int Play(const ViewerSettings& settings);

  bool WantsFrame(uint64_t retrace) const override { return retrace >= target_; }
  bool TakesIndexLines() const override { return screen_.TakesIndexLines(); }
  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override;

  // What the screen shows now, or at `at`.
  ScreenContent Content() const { return Content(screen_.Now()); }
  ScreenContent Content(WallClock::time_point at) const;
  uint64_t Retrace() const { return retrace_; }
  const ShowTimeline& Timeline() const { return timeline_; }
  bool Paused() const { return paused_; }
  double Speed() const { return kSpeeds[speedIndex_].value; }

 private:
  struct Seek {
    uint64_t retrace;
  };
  struct Quit {
    int status;
  };

  // The last frame a seek can reach: the show's, or 1 before it is known.
  uint64_t LastRetrace() const { return std::max<uint64_t>(1, timeline_.lastRetrace); }
  // Acts on the input, then throws to end the show for a quit or to rewind
  // it for a seek.
  void ActThenUnwind(const ViewerInputs& inputs);
  void Act(const ViewerInput& input);
  // Where a relative seek goes from: the seek that earlier input of the same
  // batch asked for, else the frame on the screen. So keys add up.
  uint64_t SeekBase() const { return seek_ ? *seek_ : retrace_; }
  void SeekTo(int64_t retrace);
  void SeekBy(double seconds);
  void SetSpeed(int index);
  void Escape();
  void Screenshot();
  void NoteBreak();
  void Mark(bool in);
  void WriteClip();
  void ClipProgress(const ViewerInput& input);
  double HintOpacity(WallClock::time_point now) const;
  void Notify(std::string message, WallClock::duration shown);
  // Draws what the screen is to show at `at`.
  void Draw(WallClock::time_point at);
  void Show();
  // What changed drawn, and what was drawn shown, now.
  void Present();
  bool WorthShowing(Ticks time, WallClock::time_point now) const;
  void DrawIfWorthShowing(Ticks time);
  void ShowWhenDue(Ticks time);
  void HoldWhilePaused(Ticks time);
  // While the show waits for a picture file that has no data yet.
  void WhileBlocked();
  static void WhileBlockedHook(void* viewer);
  bool OverlayTimeOver(WallClock::time_point now);

  ViewerScreen& screen_;
  // The picture files as the first run read them: every replay reads them
  // again from here, so a seek never reaches the disk.
  FileCache files_;
  // The machine that plays, bound to the thread while the viewer lives, so
  // that its screen can be read after the show has ended.
  Machine machine_{std::make_unique<ShowState>()};
  MachineOnThread bound_{machine_};
  ShowTimeline timeline_;
  bool timelineStale_ = true;
  bool measureAfterFirst_ = false;
  std::optional<Ticks> breakAt_;
  Pacer pacer_;
  uint64_t target_ = 1;           // frames before this one are not drawn: a seek is on its way
  std::optional<uint64_t> seek_;  // asked for by the input being taken
  int quitStatus_ = 0;            // the status to end with; 0: none asked for
  uint64_t retrace_ = 0;
  Ticks time_ = 0;
  ShownFrame shown_;      // the frame on the screen
  bool dirty_ = true;     // the frame or the overlays differ from what was drawn
  bool unshown_ = false;  // what was drawn is not on the display yet
  bool paused_ = false, step_ = false;
  int speedIndex_ = kNormalSpeed;
  bool help_ = false, inspector_ = false;
  double hover_ = -1;  // where the pointer is along the seek bar
  WallClock::time_point seekBarUntil_{}, messageUntil_{};
  bool overlayTimed_ = false;  // the seek bar or a message is showing for a while
  std::string message_;
  std::string pcChoice_;
  std::optional<WallClock::time_point> hintFrom_;  // when the hint was first shown; none: no hint
  bool hintOff_ = false;                           // a key was pressed, or the hint has faded
  std::optional<uint64_t> clipIn_, clipOut_;
  std::string clip_;  // the clip being written; empty: none
};
