#include "machine/frames/frames.h"

#include <limits>

#include "machine/frames/frame_sink.h"
#include "machine/scanout/scanout.h"
#include "machine/state/current_machine.h"

namespace {

FrameInProgress& Frame() { return *Bound<FrameInProgress>::current; }

// The frame that ends at the next retrace, before its first line.
void StartFrame() {
  FrameInProgress& f = Frame();
  const uint64_t retrace = CurrentState().clock.retraces + 1;
  FrameSink* sink = Host().sink;
  f.drawing = sink && sink->WantsFrame(retrace);
  f.lines.NextFrame(retrace);
}

// How many of the displayed lines of the frame after retrace k start at or before t.
int LinesStartedBy(uint64_t k, Ticks t) {
  const Ticks first = DisplayLineStart(k, 0);
  if (t < first) return 0;
  const Ticks lines = (t - first) / kTicksPerLine + 1;
  return lines < Ticks(kDisplayedLines) ? int(lines) : kDisplayedLines;
}

}  // namespace

void DrawLinesUpTo(Ticks t) {
  FrameInProgress& f = Frame();
  if (!f.drawing) return;
  const int end = LinesStartedBy(CurrentState().clock.retraces, t);
  if (end > f.lines.NextLine()) f.lines.DrawTo(CurrentState().vga, f.image, end);
}

void DeliverFrame(uint64_t retrace, Ticks time) {
  FrameInProgress& f = Frame();
  if (FrameSink* sink = Host().sink) {
    // A frame not drawn line by line (the sink came while it was in
    // progress) is composed from the state now.
    bool ready = f.drawing;
    if (!ready && sink->WantsFrame(retrace)) {
      ScanOut(CurrentState().vga, f.image, retrace);
      ready = true;
    }
    sink->OnRetrace(retrace, time, ready ? &f.image : nullptr);
  }
  StartFrame();
}

Ticks NextLineToDraw() {
  const FrameInProgress& f = Frame();
  if (!f.drawing || f.lines.NextLine() >= kDisplayedLines) return std::numeric_limits<Ticks>::max();
  return DisplayLineStart(CurrentState().clock.retraces, f.lines.NextLine());
}

void FrameSinkChanged() {
  if (!Host().sink) {
    Frame().drawing = false;
  } else if (Now() < DisplayLineStart(CurrentState().clock.retraces, 0)) {
    StartFrame();
  }
}
