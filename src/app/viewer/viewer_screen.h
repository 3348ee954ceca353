// The one way between the viewer and a front end: a screen hands over the
// input it gathered and shows what it is given, a frame and a plain
// description of the overlays. It never calls into the viewer or throws;
// only the viewer ends or rewinds the show.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/host_clock.h"
#include "app/viewer/actions.h"
#include "machine/state/image.h"

// What to draw over the picture.
struct ViewerOverlays {
  bool seekBar = false;
  double position = 0;        // 0..1 along the seek bar
  std::vector<double> marks;  // scene starts, 0..1
  double clipIn = -1, clipOut = -1;  // the clip's marks, 0..1; below 0 where none is set
  std::string time;           // the time and the show's length, "0:24.9 / 1:20.5"
  double hover = -1;          // where the pointer is along the seek bar (0..1), below 0 off it
  std::string hoverTime;      // the time there
  bool pausedMark = false;
  bool help = false;
  std::string pc;                       // with the help: the name of the PC the show plays on
  std::string pcChoice;                 // and how to choose another, "--pc NAME"
  std::vector<std::string> inspector;   // its lines; none: it is off
  std::array<uint32_t, 256> colours{};  // with the inspector: the DAC's, 0x00RRGGBB
  std::string message;                  // a notice for a few seconds, e.g. a screenshot's path
  std::string hint;                     // at the start, what the first key to know is
  double hintOpacity = 0;               // 1, then fading to 0

  bool Any() const {
    return seekBar || pausedMark || help || !inspector.empty() || !message.empty() || !hint.empty();
  }
};

// What a screen shows.
struct ScreenContent {
  const Image* frame = nullptr;  // never null when presented
  uint64_t frameSerial = 0;      // changes whenever the frame does
  // One a line of the frame: the frameSerial that last changed it (null: unknown).
  const std::vector<uint64_t>* lineSerials = nullptr;
  uint64_t retrace = 0;          // the frame's retrace
  uint64_t lastRetrace = 0;      // the show's last frame, as far as it is known
  bool lengthKnown = false;      // whether lastRetrace is where the show ends
  bool paused = false;
  double speed = 1;
  ViewerOverlays overlays;
};

// A clip of the show to write: retraces first..last of the show that plays
// with these settings.
struct ClipRequest {
  uint64_t first = 1, last = 1;
  uint32_t seed = 0;
  std::string pc;                      // the PC's name
  std::optional<uint64_t> breakAtMs;  // a break, in milliseconds of virtual time
};

class ViewerScreen {
 public:
  virtual ~ViewerScreen() = default;
  // Makes the picture of `content`, off the display: the viewer draws a
  // frame ahead of its moment, and shows it then, when all that is left to
  // do is to hand it over.
  virtual void Draw(const ScreenContent& content) = 0;
  // Puts what was drawn since the last Show on the display.
  virtual void Show() = 0;
  // The input that came until `until`, or in a short while without one, in
  // order; it may return early once there is some.
  virtual ViewerInputs WaitForInput(std::optional<WallClock::time_point> until) = 0;
  virtual bool Fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  // Saves the frame as a screenshot; returns where, or an empty string.
  // Throws OutputFailure with the reason it cannot.
  virtual std::string SaveScreenshot(const Image& frame, uint64_t retrace) = 0;
  // Whether the screen draws a 256-colour frame from its colour indices and
  // colours (Image::Indexed); else every frame it is given is made of dots.
  virtual bool TakesIndexLines() const { return false; }
  // How often the display the screen is on refreshes, in Hz; 0: unknown
  // (every frame is presented).
  virtual double RefreshRate() const { return 0; }
  // Starts writing the clip in the background, at full quality, and returns
  // the file it goes to; its progress and its end come back as input
  // (kClipProgress, kClipDone). Throws OutputFailure with the reason it
  // cannot. A screen that writes no clips returns an empty string.
  virtual std::string StartClip(const ClipRequest&) { return ""; }
  // The wall clock the viewer paces by.
  virtual WallClock::time_point Now() const { return WallClock::now(); }
};
