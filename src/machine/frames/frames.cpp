#include "machine/frames/frames.h"

#include <algorithm>
#include <atomic>
#include <cstring>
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
  f.lines.NextFrame(retrace, sink && sink->TakesIndexLines());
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

// The text mode's picture comes from the first 32K bytes of planes 0 to 2
// (characters, attributes, glyphs): of the places that hold the planes,
// the first 32K of the chained bytes and of each bank of the others.
constexpr uint32_t kTextPlaneBytes = kTextMemorySize;

bool SameTextPlanes(const VgaState& a, const VgaState& b) {
  if (std::memcmp(a.graphics.data(), b.graphics.data(), kTextPlaneBytes) != 0) return false;
  for (uint32_t bank = 0; bank < 3; ++bank) {
    const size_t at = size_t(bank) * kPlaneSize;
    if (std::memcmp(&a.unchainedBytes[at], &b.unchainedBytes[at], kTextPlaneBytes) != 0) return false;
  }
  return true;
}

void CopyTextPlanes(VgaState& to, const VgaState& from) {
  std::memcpy(to.graphics.data(), from.graphics.data(), kTextPlaneBytes);
  for (uint32_t bank = 0; bank < 3; ++bank) {
    const size_t at = size_t(bank) * kPlaneSize;
    std::memcpy(&to.unchainedBytes[at], &from.unchainedBytes[at], kTextPlaneBytes);
  }
}

// Whether a picture drawn whole from `drawn` is the one `now` gives: the
// same registers and DAC, and the 256-colour mode's chained bytes (not the
// other three quarters of the planes) or the text mode's planes.
bool SamePicture(const VgaState& drawn, const VgaState& now) {
  if (drawn.mode != now.mode || drawn.paletteAddressSource != now.paletteAddressSource || drawn.dac != now.dac ||
      drawn.crtc != now.crtc || drawn.attribute != now.attribute) {
    return false;
  }
  return IsTextMode(now.mode) ? SameTextPlanes(drawn, now) : drawn.graphics == now.graphics;
}

// Keeps what SamePicture compares.
void KeepPictureSource(VgaState& drawn, const VgaState& now) {
  drawn.mode = now.mode;
  drawn.paletteAddressSource = now.paletteAddressSource;
  drawn.dac = now.dac;
  drawn.crtc = now.crtc;
  drawn.attribute = now.attribute;
  if (IsTextMode(now.mode)) CopyTextPlanes(drawn, now);
  else drawn.graphics = now.graphics;
}

// The lines up to `end`. A whole frame from the state the delivered image
// was drawn from whole is that image.
void DrawFrameLines(FrameInProgress& f, int end) {
  const VgaState& vga = CurrentState().vga;
  if (f.lines.NextLine() == 0 && end == kDisplayedLines) {
    const unsigned phases = BlinkPhases(vga, f.lines.FrameNumber());
    // The delivered image must also be kept in the form the sink takes now.
    const bool indexed = f.lines.IndexLines() && !IsTextMode(vga.mode);
    f.same = f.drawnWhole && f.drawnPhases == phases && f.delivered.Indexed() == indexed &&
             SamePicture(f.drawnFrom, vga);
    if (f.same) return f.lines.KeepTo(end);
    f.lines.DrawTo(vga, f.image, end, &f.sources);
    KeepPictureSource(f.drawnFrom, vga);
    f.drawnWhole = true;
    f.drawnPhases = phases;
  } else {
    f.same = false;
    f.lines.DrawTo(vga, f.image, end, &f.sources);
    f.drawnWhole = false;
  }
}

// The same for two indexed images, from their indices and the serials of
// their colours: two blanked lines are black, a blanked line and another are
// told apart, as are lines whose colours are not known.
bool IndexLineChanged(const FrameInProgress& f, int y) {
  const uint64_t now = f.sources.serials[size_t(y)], before = f.deliveredSources.serials[size_t(y)];
  if (now == kBlankedLine || before == kBlankedLine) return now != before;
  if (now == 0 || before == 0) return true;
  // The colours first: under a turning palette they have changed, and the
  // rows, most often the same, need no comparison.
  const uint8_t* row = f.image.IndexLine(y);
  return !f.lines.Colours().Unchanged(row, std::min(now, before)) ||
         std::memcmp(row, f.delivered.IndexLine(y), kScreenWidth) != 0;
}

// Whether line y of the frame drawn differs from that of the one delivered
// before, the line above having changed as `aboveChanged` says: a line that
// repeats the one above in both changed as that one did, and two lines of
// one row differ only where a colour of the row changed between them.
bool LineChanged(const FrameInProgress& f, int y, bool aboveChanged) {
  const Image &frame = f.image, &before = f.delivered;
  if (y > 0 && frame.Repeats(y) && before.Repeats(y)) return aboveChanged;
  if (frame.Indexed()) return IndexLineChanged(f, y);
  if (f.sources.Known(y) && f.deliveredSources.Known(y)) {
    const uint64_t older = std::min(f.sources.serials[size_t(y)], f.deliveredSources.serials[size_t(y)]);
    return !f.sources.SameRow(y, f.deliveredSources.Row(y)) || !f.lines.Colours().Unchanged(f.sources.Row(y), older);
  }
  const size_t width = size_t(frame.width), at = size_t(y) * width;
  return std::memcmp(&frame.pixels[at], &before.pixels[at], width * sizeof(uint32_t)) != 0;
}

// The frame drawn, to be delivered: the lines that differ from the frame
// delivered before marked with a new version, and the images swapped; a
// frame that differs in no line is the one delivered, as it is.
void Deliverable(FrameInProgress& f) {
  if (f.same) return;
  Image& frame = f.image;
  const Image& before = f.delivered;
  const bool comparable = before.version != 0 && frame.width == before.width && frame.height == before.height &&
                          frame.dotsPerPixel == before.dotsPerPixel && frame.Indexed() == before.Indexed() &&
                          before.lineVersions.size() == size_t(frame.height);
  const uint64_t version = NewVersion();
  frame.lineVersions.resize(size_t(std::max(frame.height, 0)));
  bool changed = !comparable, above = true;
  for (int y = 0; y < frame.height; ++y) {
    above = !comparable || LineChanged(f, y, above);
    frame.lineVersions[size_t(y)] = above ? version : before.lineVersions[size_t(y)];
    changed = changed || above;
  }
  if (!changed) return;  // the delivered frame again: its version stays
  frame.version = version;
  std::swap(f.image, f.delivered);
  std::swap(f.sources, f.deliveredSources);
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
      f.sources.Forget();  // drawn by another drawer
      f.same = false;
      f.drawnWhole = false;
      ready = true;
    }
    if (ready) Deliverable(f);
    sink->OnRetrace(retrace, time, ready ? &f.delivered : nullptr);
  } else if (f.drawing) {
    f.drawnWhole = false;  // drawn, not delivered: the delivered image is another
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
