// What the viewer asks its screen to show, composed from its own state and
// the machine's.
#include <cmath>

#include "app/viewer/inspector.h"
#include "app/viewer/show_clock.h"
#include "app/viewer/viewer.h"

// The overlays are judged for `at`, the moment the content is meant for, and not for the time of
// the call. The frame and its line serials go out as pointers into shown_, so they hold only while
// shown_ lives and keeps them; the rest is copied.
ScreenContent Viewer::Content(WallClock::time_point at) const {
  ScreenContent c;
  c.frame = &shown_.Picture();
  c.frameSerial = shown_.Serial();
  c.lineSerials = &shown_.LineSerials();
  c.retrace = retrace_;
  c.lastRetrace = timeline_.lastRetrace;
  c.lengthKnown = timeline_.complete;
  c.paused = paused_;
  c.speed = Speed();
  ViewerOverlays& o = c.overlays;
  o.seekBar = paused_ || at < seekBarUntil_;
  const double last = double(LastRetrace());
  o.position = double(retrace_) / last;
  for (const SceneMark& scene : timeline_.scenes) o.marks.push_back(double(scene.retrace) / last);
  // An unset mark keeps the default of -1; one past the last retrace is held at the bar's end.
  if (clipIn_) o.clipIn = std::min(1.0, double(*clipIn_) / last);
  if (clipOut_) o.clipOut = std::min(1.0, double(*clipOut_) / last);
  o.time = ClockText(retrace_) + " / " + (timeline_.complete ? ClockText(LastRetrace()) : "?");
  // A pointer off the bar is negative and shows no time. At 0.5 with a last retrace of 1200, the
  // time is that of retrace 600.
  if (o.seekBar && hover_ >= 0) {
    o.hover = std::min(hover_, 1.0);
    o.hoverTime = ClockText(uint64_t(std::llround(o.hover * last)));
  }
  o.pausedMark = paused_;
  o.help = help_;
  if (help_) {
    o.pc = MachineView().pc.profile ? MachineView().pc.profile->name : InstantPc().name;
    o.pcChoice = pcChoice_;
  }
  if (inspector_) {
    o.inspector = InspectorLines(retrace_);
    o.colours = DacColours();
  }
  if (at < messageUntil_) o.message = message_;
  o.hintOpacity = HintOpacity(at);
  if (o.hintOpacity > 0) o.hint = kStartHint;
  return c;
}

double Viewer::HintOpacity(WallClock::time_point now) const {
  // Switched off, the hint is gone at once; with no hintFrom_ yet, it stays at full strength.
  if (hintOff_ || !hintFrom_) return hintOff_ ? 0 : 1;
  const auto fading = now - *hintFrom_ - kHintShown;
  if (fading <= WallClock::duration::zero()) return 1;
  // A quarter of the way through kHintFading this gives 0.75; later than its end, it stays at 0.
  return std::max(0.0, 1 - std::chrono::duration<double>(fading) / std::chrono::duration<double>(kHintFading));
}
