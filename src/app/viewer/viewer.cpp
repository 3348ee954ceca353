#include "app/viewer/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/common/output_failure.h"
#include "machine/break_request.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

constexpr int kQuitStatus = 255;
constexpr double kRetracesPerSecond = double(kTicksPerMillisecond) * 1000 / double(kTicksPerFrame);
constexpr double kSeekSeconds = 5;
constexpr auto kSeekBarTime = std::chrono::seconds(2);
constexpr auto kMessageTime = std::chrono::seconds(3);
// While paused the viewer still looks now and then for a stop that comes
// without input (a signal).
constexpr auto kPausedPoll = std::chrono::milliseconds(250);

constexpr const char* kSpeedNames[] = {"1/4", "1/2", "1", "2", "4", "8"};
static_assert(std::size(kSpeedNames) == std::size(kSpeeds));

int SpeedIndex(double speed) {
  for (int i = 0; i < int(std::size(kSpeeds)); ++i) {
    if (kSpeeds[i] == speed) return i;
  }
  return 2;
}

}  // namespace

int Viewer::Play(const ViewerSettings& settings) {
  MachineConfig config = settings.machine;
  paused_ = settings.paused;
  speedIndex_ = SpeedIndex(settings.speed);
  constexpr double kLongest = 24 * 3600;  // any start past the end is the end
  const double start = std::isfinite(settings.startSeconds) ? std::clamp(settings.startSeconds, 0.0, kLongest) : 0;
  target_ = std::max<uint64_t>(1, uint64_t(std::llround(start * kRetracesPerSecond)));
  for (;;) {
    config.breakAt = breakAt_ ? breakAt_ : settings.machine.breakAt;
    if (timelineStale_) {
      timeline_ = MeasureShow(config);
      timelineStale_ = false;
    }
    if (target_ >= LastRetrace()) {
      target_ = LastRetrace();
      paused_ = true;  // the end is shown; playing on ends the show
    }
    config.sink = this;
    StartMachine(config);
    try {
      RunShow();
    } catch (const ProgramEnd& end) {
      return end.status;
    } catch (const Seek& seek) {
      target_ = seek.retrace;
      dirty_ = true;
    }
  }
}

void Viewer::OnRetrace(uint64_t retrace, Ticks time, const Image* frame) {
  if (retrace < target_) return;  // on the way to a seek's frame
  retrace_ = retrace;
  time_ = time;
  if (BreakRequested() && !breakAt_) NoteBreak();  // from a terminal's Ctrl-C
  if (retrace == target_) pacer_.Anchor(time, screen_.Now(), Speed());
  if (frame && (frame->width != frame_.width || frame->pixels != frame_.pixels)) {
    frame_ = *frame;
    ++serial_;
    dirty_ = true;
  }
  if (inspector_) dirty_ = true;  // it shows the retrace and the registers
  if (step_) {
    step_ = false;
    paused_ = true;
  }
  for (;;) {
    if (paused_) return HoldWhilePaused(time);
    const WallClock::time_point now = screen_.Now();
    const WallClock::time_point due = pacer_.Due(time, now);
    if (due <= now) break;
    screen_.WaitForInput(*this, due);
  }
  PresentIfDue(time);
}

void Viewer::PresentIfDue(Ticks time) {
  const WallClock::time_point now = screen_.Now();
  if (OverlayTimeOver(now)) dirty_ = true;
  // Faster than the display: a frame whose successor is due already is skipped.
  if (!dirty_ || pacer_.IsPast(time + kTicksPerFrame, now)) return;
  screen_.Present(frame_, *this);
  dirty_ = false;
}

void Viewer::HoldWhilePaused(Ticks time) {
  while (paused_) {
    if (OverlayTimeOver(screen_.Now())) dirty_ = true;
    if (dirty_) {
      screen_.Present(frame_, *this);
      dirty_ = false;
    }
    screen_.WaitForInput(*this, screen_.Now() + kPausedPoll);
  }
  pacer_.Anchor(time, screen_.Now(), Speed());  // the show goes on from here
}

bool Viewer::OverlayTimeOver(WallClock::time_point now) {
  const bool timed = now < seekBarUntil_ || now < messageUntil_;
  const bool over = overlayTimed_ && !timed;
  overlayTimed_ = timed;
  return over;
}

void Viewer::Act(ViewerAction action) {
  switch (action) {
    case ViewerAction::kTogglePause: paused_ = !paused_; break;
    case ViewerAction::kSeekBack: SeekBy(-kSeekSeconds); break;
    case ViewerAction::kSeekForward: SeekBy(kSeekSeconds); break;
    case ViewerAction::kPreviousScene: SeekTo(int64_t(timeline_.PreviousSceneStart(retrace_))); break;
    case ViewerAction::kNextScene: SeekTo(int64_t(timeline_.NextSceneStart(retrace_))); break;
    case ViewerAction::kToStart: SeekTo(1); break;
    case ViewerAction::kStepBack:
      if (paused_) SeekTo(int64_t(retrace_) - 1);
      break;
    case ViewerAction::kStepForward:
      if (paused_) {
        step_ = true;
        paused_ = false;
      }
      break;
    case ViewerAction::kSlower: SetSpeed(speedIndex_ - 1); break;
    case ViewerAction::kFaster: SetSpeed(speedIndex_ + 1); break;
    case ViewerAction::kQuit: throw ProgramEnd{kQuitStatus};
    case ViewerAction::kScreenshot: {
      try {
        std::string path = screen_.SaveScreenshot(frame_, retrace_);
        message_ = path.empty() ? "the screenshot could not be saved" : "screenshot: " + path;
      } catch (const OutputFailure& failure) {
        message_ = "the screenshot could not be saved: " + failure.message;
      }
      std::fprintf(stderr, "mudpinwheel: %s\n", message_.c_str());
      messageUntil_ = screen_.Now() + kMessageTime;
      break;
    }
    case ViewerAction::kToggleInspector: inspector_ = !inspector_; break;
    case ViewerAction::kToggleHelp: help_ = !help_; break;
    case ViewerAction::kToggleFullscreen: screen_.ToggleFullscreen(); break;
    case ViewerAction::kBreak:
      RequestBreak();
      NoteBreak();
      break;
  }
  dirty_ = true;
}

void Viewer::SeekToFraction(double fraction) {
  SeekTo(int64_t(std::llround(std::clamp(fraction, 0.0, 1.0) * double(LastRetrace()))));
}

void Viewer::PointerMoved() {
  seekBarUntil_ = screen_.Now() + kSeekBarTime;
  dirty_ = true;
}

void Viewer::SeekTo(int64_t retrace) {
  if (BreakRequested() && !breakAt_) NoteBreak();  // a terminal's Ctrl-C since the last retrace: kept
  const int64_t last = int64_t(LastRetrace());
  // At or past the end: the end is shown, and playing on from there ends the show.
  if (retrace >= last) paused_ = true;
  seekBarUntil_ = screen_.Now() + kSeekBarTime;
  throw Seek{uint64_t(std::clamp<int64_t>(retrace, 1, last))};
}

void Viewer::SeekBy(double seconds) { SeekTo(int64_t(retrace_) + std::llround(seconds * kRetracesPerSecond)); }

void Viewer::SetSpeed(int index) {
  speedIndex_ = std::clamp(index, 0, int(std::size(kSpeeds)) - 1);
  pacer_.Anchor(time_, screen_.Now(), Speed());
  message_ = std::string("speed ") + kSpeedNames[speedIndex_];
  messageUntil_ = screen_.Now() + kMessageTime;
}

// A break keeps its virtual time: every replay from now on requests it there.
void Viewer::NoteBreak() {
  breakAt_ = time_;
  timelineStale_ = true;
}

ViewerOverlays Viewer::Overlays() const {
  const WallClock::time_point now = screen_.Now();
  ViewerOverlays o;
  o.seekBar = paused_ || now < seekBarUntil_;
  const double last = double(LastRetrace());
  o.position = double(retrace_) / last;
  for (const SceneMark& scene : timeline_.scenes) o.marks.push_back(double(scene.retrace) / last);
  o.help = help_;
  o.inspector = inspector_;
  if (now < messageUntil_) o.message = message_;
  return o;
}
