#include "machine/frames/frames.h"

#include <atomic>
#include <limits>

#include "machine/frames/frame_sink.h"
#include "machine/scanout/scanout.h"
#include "machine/state/vga_registers.h"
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

// A new picture's version: one count for every machine in the process.
uint64_t NewVersion() {
  static std::atomic<uint64_t> versions{0};
  return ++versions;
}

// The text mode's cursor blinks every 8 frames, its characters every 16.
unsigned BlinkPhases(const VgaState& vga, uint64_t frameNumber) {
  return IsTextMode(vga.mode) ? unsigned(frameNumber / 8 % 4) : 0;
}

// Whether a picture drawn whole from `drawn` is the one `now` gives. The
// 256-colour mode's picture comes from its registers, the DAC and the
// chained bytes alone, not from the other three quarters of the planes.
bool SamePicture(const VgaState& drawn, const VgaState& now) {
  if (IsTextMode(now.mode)) return drawn == now;
  return drawn.mode == now.mode && drawn.paletteAddressSource == now.paletteAddressSource && drawn.dac == now.dac &&
         drawn.crtc == now.crtc && drawn.attribute == now.attribute && drawn.graphics == now.graphics;
}

// Keeps what SamePicture compares.
void KeepPictureSource(std::optional<VgaState>& drawn, const VgaState& now) {
  if (!drawn || IsTextMode(now.mode)) {
    drawn = now;
    return;
  }
  drawn->mode = now.mode;
  drawn->paletteAddressSource = now.paletteAddressSource;
  drawn->dac = now.dac;
  drawn->crtc = now.crtc;
  drawn->attribute = now.attribute;
  drawn->graphics = now.graphics;
}

// The lines up to `end`. A whole frame from the state the image was drawn
// from whole is the image as it stands.
void DrawFrameLines(FrameInProgress& f, int end) {
  const VgaState& vga = CurrentState().vga;
  if (f.lines.NextLine() == 0 && end == kDisplayedLines) {
    const unsigned phases = BlinkPhases(vga, f.lines.FrameNumber());
    if (f.drawnFrom && f.drawnPhases == phases && SamePicture(*f.drawnFrom, vga)) return f.lines.KeepTo(end);
    f.lines.DrawTo(vga, f.image, end);
    KeepPictureSource(f.drawnFrom, vga);
    f.drawnPhases = phases;
  } else {
    f.lines.DrawTo(vga, f.image, end);
    f.drawnFrom.reset();
  }
  f.image.version = NewVersion();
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
  if (end > f.lines.NextLine()) DrawFrameLines(f, end);
}

void DeliverFrame(uint64_t retrace, Ticks time) {
  FrameInProgress& f = Frame();
  if (FrameSink* sink = Host().sink) {
    // A frame not drawn line by line (the sink came while it was in
    // progress) is composed from the state now.
    bool ready = f.drawing;
    if (!ready && sink->WantsFrame(retrace)) {
      ScanOut(CurrentState().vga, f.image, retrace);
      f.image.version = NewVersion();
      f.drawnFrom.reset();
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
