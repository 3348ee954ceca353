#include "app/viewer/viewer.h"

#include <cmath>
#include <cstdio>

#include "app/viewer/picture_notice.h"
#include "app/viewer/show_clock.h"
#include "machine/state/break_request.h"
#include "show/play_show.h"

namespace {

constexpr auto kNoticeTime = std::chrono::seconds(8);
// While paused the viewer still looks now and then for a stop that comes
// without input (a signal).
constexpr auto kPausedPoll = std::chrono::milliseconds(250);
// While the show waits for a picture's data, input is looked for this long
// between the machine's own looks at the file.
constexpr auto kBlockedPoll = std::chrono::milliseconds(50);

}  // namespace

int Viewer::Play(const ViewerSettings& settings) {
  MachineConfig config = settings.machine;
  config.whileBlocked = {WhileBlockedHook, this};
  config.files = &files_;
  paused_ = settings.paused;
  speedIndex_ = SpeedIndex(settings.speed);
  pcChoice_ = settings.pcChoice;
  hintOff_ = settings.quiet;
  constexpr double kLongest = 24 * 3600;  // any start past the end is the end
  const double start = std::isfinite(settings.startSeconds) ? std::clamp(settings.startSeconds, 0.0, kLongest) : 0;
  target_ = std::max<uint64_t>(1, uint64_t(std::llround(start * kRetracesPerSecond)));
  bool announced = false;
  // Playing from the start, the first frame is shown before the show is
  // measured (a run of it without frames), and the show replays to it after.
  measureAfterFirst_ = timelineStale_ && target_ == 1 && !paused_;
  for (;;) {
    config.breakAt = breakAt_ ? breakAt_ : settings.machine.breakAt;
    if (timelineStale_ && !measureAfterFirst_) {
      timeline_ = MeasureShow(config);
      timelineStale_ = false;
    }
    if (!announced && !timelineStale_) {
      announced = true;
      const std::string notice = MissingPictureNotice(timeline_, settings.picturesFolder, settings.pictureHelp);
      if (!notice.empty()) {
        std::fprintf(stderr, "mudpinwheel: %s\n", notice.c_str());
        Notify(notice, kNoticeTime);
      }
    }
    if (timeline_.complete && target_ >= LastRetrace()) {
      target_ = LastRetrace();
      paused_ = true;  // the end is shown; playing on ends the show
    }
    config.sink = this;
    int status;
    try {
      status = PlayShow(machine_, config);
    } catch (const Seek& seek) {
      target_ = seek.retrace;
      dirty_ = true;
      continue;
    } catch (const Quit& quit) {
      return quit.status;
    }
    if (!timeline_.complete) {
      timeline_.complete = true;  // learnt by playing: the measuring run could not read on
      timeline_.status = status;
    }
    if (!settings.loop || breakAt_ || BreakRequested()) return status;
    target_ = 1;
  }
}

void Viewer::OnRetrace(uint64_t retrace, Ticks time, const Image* frame) {
  if (!timeline_.complete) timeline_.Reach(retrace, CurrentStep);
  if (retrace < target_) return;  // on the way to a seek's frame
  retrace_ = retrace;
  time_ = time;
  if (BreakRequested() && !breakAt_) NoteBreak();  // from a terminal's Ctrl-C
  if (retrace == target_) pacer_.Anchor(time, screen_.Now(), Speed());
  if (frame && shown_.Take(*frame)) dirty_ = true;
  if (inspector_) dirty_ = true;  // it shows the retrace and the registers
  if (step_) {
    step_ = false;
    paused_ = true;
  }
  // Drawn now, shown when due: at its moment the frame only goes to the
  // display, whatever it took to make.
  DrawIfWorthShowing(time);
  bool waited = false;
  for (;;) {
    if (paused_) return HoldWhilePaused(time);
    const WallClock::time_point now = screen_.Now();
    const WallClock::time_point due = pacer_.Due(time, now);
    if (due <= now) break;
    ActThenUnwind(screen_.WaitForInput(due));
    waited = true;
  }
  // Late for every frame: the input is still looked at once a frame.
  if (!waited) ActThenUnwind(screen_.WaitForInput(screen_.Now()));
  ShowWhenDue(time);
  if (measureAfterFirst_) {
    measureAfterFirst_ = false;
    throw Seek{retrace};  // measured, the show comes back here
  }
}

void Viewer::Draw(WallClock::time_point at) {
  if (!hintFrom_) hintFrom_ = at;  // the hint's time runs from the first picture
  screen_.Draw(Content(at));
  dirty_ = false;
  unshown_ = true;
}

void Viewer::Show() {
  screen_.Show();
  unshown_ = false;
}

void Viewer::Present() {
  if (dirty_) Draw(screen_.Now());
  if (unshown_) Show();
}

// Faster than the display: a frame whose successor is due already is not
// drawn, and neither is one that the display's next refresh would not show.
bool Viewer::WorthShowing(Ticks time, WallClock::time_point now) const {
  if (pacer_.IsPast(time + kTicksPerFrame, now)) return false;
  return SeenByRefresh(pacer_.DueAt(time), pacer_.DueAt(time + kTicksPerFrame), screen_.RefreshRate());
}

// With the overlays as they will be when it is shown.
void Viewer::DrawIfWorthShowing(Ticks time) {
  const WallClock::time_point now = screen_.Now(), at = std::max(now, pacer_.DueAt(time));
  if (OverlayTimeOver(at)) dirty_ = true;
  if (dirty_ && WorthShowing(time, now)) Draw(at);
}

// What was drawn is shown, late or not; it is drawn again only when input
// came while it waited.
void Viewer::ShowWhenDue(Ticks time) {
  const WallClock::time_point now = screen_.Now();
  if (dirty_ && WorthShowing(time, now)) Draw(now);
  if (unshown_) Show();
}

void Viewer::HoldWhilePaused(Ticks time) {
  while (paused_) {
    if (OverlayTimeOver(screen_.Now())) dirty_ = true;
    Present();
    ActThenUnwind(screen_.WaitForInput(screen_.Now() + kPausedPoll));
  }
  pacer_.Anchor(time, screen_.Now(), Speed());  // the show goes on from here
}

void Viewer::WhileBlockedHook(void* viewer) { static_cast<Viewer*>(viewer)->WhileBlocked(); }

// The show stands still in a read: the frame it reached stays on the
// screen and every key works, as while paused.
void Viewer::WhileBlocked() {
  if (BreakRequested() && !breakAt_) NoteBreak();
  if (OverlayTimeOver(screen_.Now())) dirty_ = true;
  if (!shown_.Picture().Empty()) Present();
  ActThenUnwind(screen_.WaitForInput(screen_.Now() + kBlockedPoll));
}

// The hint is drawn anew at every chance while it fades.
bool Viewer::OverlayTimeOver(WallClock::time_point now) {
  const bool timed = now < seekBarUntil_ || now < messageUntil_;
  const bool over = overlayTimed_ && !timed;
  overlayTimed_ = timed;
  if (hintFrom_ && !hintOff_ && now - *hintFrom_ >= kHintShown) {
    if (HintOpacity(now) <= 0) hintOff_ = true;
    return true;
  }
  return over;
}

void Viewer::ActThenUnwind(const ViewerInputs& inputs) {
  for (const ViewerInput& input : inputs) {
    Act(input);
    if (quitStatus_) throw Quit{quitStatus_};
  }
  if (seek_) {
    const uint64_t retrace = *seek_;
    seek_.reset();
    throw Seek{retrace};
  }
}
