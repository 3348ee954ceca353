// The viewer around the show: pause, seek, frame step, speed and the
// overlays, the same for every front end. It is the machine's frame sink;
// a front end (a window, a web page) supplies a ViewerScreen that presents
// frames and turns its input into ViewerActions.
//
// Seeking is replay: the machine is deterministic for its settings, so to go
// to retrace K the viewer ends the running show, starts the machine again and
// lets it run without drawing until K. The show never learns of it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer/actions.h"
#include "app/viewer/pacer.h"
#include "app/viewer/timeline.h"
#include "machine/frame_sink.h"
#include "machine/machine.h"

class Viewer;

class ViewerScreen {
 public:
  virtual ~ViewerScreen() = default;
  // Shows `frame` with the overlays that viewer.Overlays() describes.
  virtual void Present(const Image& frame, const Viewer& viewer) = 0;
  // Hands input to viewer.Act() until `until`, or with none for a short
  // while; it may return early once input came. Actions may throw out of it
  // (a seek, a quit).
  virtual void WaitForInput(Viewer& viewer, std::optional<WallClock::time_point> until) = 0;
  virtual void ToggleFullscreen() = 0;
  // Saves the frame as a screenshot; returns where, or an empty string.
  // Throws OutputFailure with the reason it cannot.
  virtual std::string SaveScreenshot(const Image& frame, uint64_t retrace) = 0;
  // The wall clock the viewer paces by.
  virtual WallClock::time_point Now() const { return WallClock::now(); }
};

// What to draw over the picture.
struct ViewerOverlays {
  bool seekBar = false;
  double position = 0;         // 0..1 along the seek bar
  std::vector<double> marks;   // scene starts, 0..1
  bool help = false;
  bool inspector = false;
  std::string message;         // shown for a few seconds, e.g. a screenshot's path

  bool Any() const { return seekBar || help || inspector || !message.empty(); }
};

struct ViewerSettings {
  MachineConfig machine;      // the seed or the time of day, fixed for every replay
  bool paused = false;        // start paused on the first frame
  double startSeconds = 0;    // where to start
  double speed = 1;           // one of kSpeeds
  bool loop = false;          // the show starts again at its end; the status is the last run's
};

constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8};

// Screenshots are 4:3 at this size, scaled as the recorder's videos are.
constexpr int kScreenshotWidth = 1600, kScreenshotHeight = 1200;

class Viewer : public FrameSink {
 public:
  explicit Viewer(ViewerScreen& screen) : screen_(screen) {}

  // Plays the show until the program ends; returns its exit status.
  int Play(const ViewerSettings& settings);

  bool WantsFrame(uint64_t retrace) const override { return retrace >= target_; }
  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override;

  // Input from the front end. May throw a seek or ProgramEnd (quit).
  void Act(ViewerAction action);
  // A click on the seek bar at `fraction` (0..1) of its length.
  void SeekToFraction(double fraction);
  // The pointer moved over the picture: the seek bar shows for a while.
  void PointerMoved();

  ViewerOverlays Overlays() const;
  uint64_t Retrace() const { return retrace_; }
  // The frame on the screen, and a number that changes whenever it does.
  const Image& Frame() const { return frame_; }
  uint64_t FrameSerial() const { return serial_; }
  const ShowTimeline& Timeline() const { return timeline_; }
  bool Paused() const { return paused_; }
  double Speed() const { return kSpeeds[speedIndex_]; }

 private:
  struct Seek {
    uint64_t retrace;
  };

  // The last frame a seek can reach: the show's, or 1 before it is known.
  uint64_t LastRetrace() const { return std::max<uint64_t>(1, timeline_.lastRetrace); }
  void SeekTo(int64_t retrace);
  void SeekBy(double seconds);
  void SetSpeed(int index);
  void NoteBreak();
  void PresentIfDue(Ticks time);
  void HoldWhilePaused(Ticks time);
  bool OverlayTimeOver(WallClock::time_point now);

  ViewerScreen& screen_;
  ShowTimeline timeline_;
  bool timelineStale_ = true;
  std::optional<Ticks> breakAt_;
  Pacer pacer_;
  uint64_t target_ = 1;  // frames before this one are not drawn: a seek is on its way
  uint64_t retrace_ = 0;
  Ticks time_ = 0;
  Image frame_;  // the frame on the screen
  uint64_t serial_ = 0;
  bool dirty_ = true;  // frame_ or the overlays differ from what was presented
  bool paused_ = false, step_ = false;
  int speedIndex_ = 2;
  bool help_ = false, inspector_ = false;
  WallClock::time_point seekBarUntil_{}, messageUntil_{};
  bool overlayTimed_ = false;  // the seek bar or a message is showing for a while
  std::string message_;
};
