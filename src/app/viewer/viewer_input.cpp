// The viewer's answer to each input: the transport, the overlays, and the
// requests it passes on to the screen (fullscreen, a screenshot).
#include <cmath>
#include <cstdio>

#include "app/common/output_failure.h"
#include "app/viewer/clip_request.h"
#include "app/viewer/show_clock.h"
#include "app/viewer/viewer.h"
#include "machine/state/break_request.h"
#include "machine/state/frame_timing.h"
#include "machine/machine.h"

namespace {

constexpr double kSeekSeconds = 5;
constexpr auto kSeekBarTime = std::chrono::seconds(2);
constexpr auto kMessageTime = std::chrono::seconds(3);
// Long enough to read or copy a command line.
constexpr auto kClipMessageTime = std::chrono::seconds(10);

// Inputs that come without a key, which leave the hint at the start alone.
bool FromAKey(ViewerAction action) {
  // An action not listed here counts as a key and takes the hint away, so a new one that comes
  // without a key must be added.
  switch (action) {
    case ViewerAction::kPointer:
    case ViewerAction::kRedraw:
    case ViewerAction::kClose:
    case ViewerAction::kClipProgress:
    case ViewerAction::kClipDone: return false;
    default: return true;
  }
}

void Say(const std::string& message) { std::fprintf(stderr, "mudpinwheel: %s\n", message.c_str()); }

}  // namespace

void Viewer::Act(const ViewerInput& input) {
  // Set before the switch, so that kRedraw, whose case does nothing, still leaves the viewer
  // dirty.
  dirty_ = true;
  if (FromAKey(input.action)) hintOff_ = true;
  switch (input.action) {
    case ViewerAction::kTogglePause: paused_ = !paused_; break;
    case ViewerAction::kSeekBack: SeekBy(-kSeekSeconds); break;
    case ViewerAction::kSeekForward: SeekBy(kSeekSeconds); break;
    case ViewerAction::kPreviousScene: SeekTo(int64_t(timeline_.PreviousSceneStart(SeekBase()))); break;
    case ViewerAction::kNextScene: SeekTo(int64_t(timeline_.NextSceneStart(SeekBase()))); break;
    case ViewerAction::kToStart: SeekTo(1); break;
    case ViewerAction::kToEnd: SeekTo(int64_t(LastRetrace())); break;
    case ViewerAction::kStepBack:
      // The step is taken in signed numbers: back from retrace 1 asks for 0, which SeekTo raises
      // to 1.
      if (paused_) SeekTo(int64_t(SeekBase()) - 1);
      break;
    case ViewerAction::kStepForward:
      // Stepping forward is no seek: the pause is lifted with step_ set, so the show itself runs
      // on. While playing, both step keys do nothing.
      if (paused_) {
        step_ = true;
        paused_ = false;
      }
      break;
    case ViewerAction::kSlower: SetSpeed(speedIndex_ - 1); break;
    case ViewerAction::kFaster: SetSpeed(speedIndex_ + 1); break;
    case ViewerAction::kEscape: Escape(); break;
    case ViewerAction::kQuit: quitStatus_ = kQuitStatus; break;
    // A status sent with the close wins over the usual one; 0 means that none was given.
    case ViewerAction::kClose: quitStatus_ = input.status ? input.status : kQuitStatus; break;
    case ViewerAction::kScreenshot: Screenshot(); break;
    case ViewerAction::kToggleInspector: inspector_ = !inspector_; break;
    case ViewerAction::kToggleHelp: help_ = !help_; break;
    case ViewerAction::kToggleFullscreen: screen_.SetFullscreen(!screen_.Fullscreen()); break;
    case ViewerAction::kBreak:
      RequestBreak();
      NoteBreak();
      break;
    case ViewerAction::kSeekTo:
      // A NaN would pass through the clamp and has no meaningful rounding, so such a value is
      // dropped. Otherwise 0.5 of 1200 retraces seeks to 600, and 0 ends up at retrace 1.
      if (std::isfinite(input.at))
        SeekTo(int64_t(std::llround(std::clamp(input.at, 0.0, 1.0) * double(LastRetrace()))));
      break;
    case ViewerAction::kPointer:
      seekBarUntil_ = screen_.Now() + kSeekBarTime;
      // Kept as it came: Content() takes a negative value as off the bar and cuts one above 1.
      hover_ = input.at;
      break;
    case ViewerAction::kRedraw: break;
    case ViewerAction::kMarkIn:
    case ViewerAction::kMarkOut: Mark(input.action == ViewerAction::kMarkIn); break;
    case ViewerAction::kWriteClip: WriteClip(); break;
    case ViewerAction::kClipProgress:
    case ViewerAction::kClipDone: ClipProgress(input); break;
  }
}

void Viewer::Mark(bool in) {
  (in ? clipIn_ : clipOut_) = retrace_;
  // Marking again replaces the earlier mark. The two aren't compared here, as WriteClip puts them
  // in order.
  const std::string message = std::string("clip ") + (in ? "in" : "out") + " at " + ClockText(retrace_) +
                              " (retrace " + std::to_string(retrace_) + ")";
  Say(message);
  Notify(message, kMessageTime);
}

// From in to out (either way round); without a mark, from the start or to the end.
void Viewer::WriteClip() {
  // A name in clip_ means that a clip is under way, so there is one at a time; ClipProgress clears
  // it at the end.
  if (!clip_.empty()) return Notify("the clip " + clip_ + " is still being written", kMessageTime);
  ClipRequest clip;
  clip.first = clipIn_.value_or(1);
  clip.last = clipOut_.value_or(LastRetrace());
  // In at 900 and out at 300 gives the clip 300 to 900.
  if (clip.first > clip.last) std::swap(clip.first, clip.last);
  clip.seed = MachineView().runtime.seedUsed;
  clip.pc = MachineView().pc.profile ? MachineView().pc.profile->name : InstantPc().name;
  // Whole milliseconds, rounded down: 1234567 microseconds become 1234.
  if (breakAt_) clip.breakAtMs = TicksToMicroseconds(*breakAt_) / 1000;
  const std::string span = ClockText(clip.first) + " to " + ClockText(clip.last);
  std::string message;
  try {
    // If this throws, clip_ is still empty and another clip can be asked for. An empty name is no
    // failure: the message then offers the command line instead, and nothing counts as under way.
    clip_ = screen_.StartClip(clip);
    message = clip_.empty() ? "a clip from " + span + ": " + ClipCommand(clip, "clip.mp4")
                            : "writing the clip " + clip_ + " (" + span + ")";
  } catch (const OutputFailure& failure) {
    message = "the clip cannot be written: " + failure.message;
  }
  Say(message);
  Notify(message, kClipMessageTime);
}

void Viewer::ClipProgress(const ViewerInput& input) {
  // Without a clip under way there is nothing to report on.
  if (clip_.empty()) return;
  if (input.action == ViewerAction::kClipProgress) {
    // Cut and not rounded, so 0.999 shows as 99 and 100 appears only when the whole is reached.
    const int percent = int(std::clamp(input.at, 0.0, 1.0) * 100);
    return Notify("writing the clip " + clip_ + ": " + std::to_string(percent) + " %", kMessageTime);
  }
  const std::string message = input.status == 0
                                  ? "the clip " + clip_ + " is written"
                                  : "the clip " + clip_ + " failed (mudpinwheel-record's status " +
                                        std::to_string(input.status) + ")";
  // Cleared only after the message has taken the name from it; from here on WriteClip accepts a
  // new clip.
  clip_.clear();
  Say(message);
  Notify(message, kMessageTime);
}

// An overlay open is closed first, then fullscreen left; only then is Esc a quit.
void Viewer::Escape() {
  // One press closes both overlays if both are open.
  if (help_ || inspector_) {
    help_ = inspector_ = false;
  } else if (screen_.Fullscreen()) {
    screen_.SetFullscreen(false);
  } else {
    quitStatus_ = kQuitStatus;
  }
}

void Viewer::Screenshot() {
  std::string message;
  try {
    // There are two ways to fail: an empty path, which gives no reason, and OutputFailure, which
    // brings one. Neither stops the show.
    const std::string path = screen_.SaveScreenshot(shown_.Picture(), retrace_);
    message = path.empty() ? "the screenshot could not be saved" : "screenshot: " + path;
  } catch (const OutputFailure& failure) {
    message = "the screenshot could not be saved: " + failure.message;
  }
  Say(message);
  Notify(message, kMessageTime);
}

void Viewer::SeekTo(int64_t retrace) {
  // Done before the target is set, since NoteBreak takes time_ as the break's moment. A break
  // already noted keeps its time.
  if (BreakRequested() && !breakAt_) NoteBreak();  // a terminal's Ctrl-C since the last retrace: kept
  const int64_t last = int64_t(LastRetrace());
  // At or past the end: the end is shown, and playing on from there ends the show.
  if (retrace >= last && timeline_.complete) paused_ = true;
  seekBarUntil_ = screen_.Now() + kSeekBarTime;
  // Only the target is recorded here. It is held within 1 to the last retrace, so any seek too far
  // either way lands on an end.
  seek_ = uint64_t(std::clamp<int64_t>(retrace, 1, last));
}

void Viewer::SeekBy(double seconds) { SeekTo(int64_t(SeekBase()) + std::llround(seconds * kRetracesPerSecond)); }

void Viewer::SetSpeed(int index) {
  // At either end of the table a further press keeps the speed and just names it again.
  speedIndex_ = std::clamp(index, 0, kSpeedCount - 1);
  // The pacer gets the present virtual and wall times as a pair, so the new speed counts from this
  // moment on.
  pacer_.Anchor(time_, screen_.Now(), Speed());
  Notify(std::string("speed ") + kSpeeds[speedIndex_].name, kMessageTime);
}

// A break keeps its virtual time: every replay from now on requests it there.
void Viewer::NoteBreak() {
  breakAt_ = time_;
  timelineStale_ = true;
  std::string message = "break: the show ends at its next line of console output";
  if (std::optional<uint64_t> end = timeline_.BreakEnd(retrace_)) {
    // The smaller of the two is subtracted because the numbers are unsigned: an end already passed
    // gives 0 instead of a huge count. At speed 2, retraces worth 10 s are announced as 5 s.
    const double seconds = double(*end - std::min(*end, retrace_)) / kRetracesPerSecond / Speed();
    message += ", in " + std::to_string(std::llround(seconds)) + " s";
  }
  Notify(message, kMessageTime);
}

void Viewer::Notify(std::string message, WallClock::duration shown) {
  // There is room for one notice: a newer one replaces the old at once, along with its time.
  message_ = std::move(message);
  messageUntil_ = screen_.Now() + shown;
  dirty_ = true;
}
