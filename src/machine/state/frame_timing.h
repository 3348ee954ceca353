// The frame's constant timing. Time is counted in ticks of the VGA's 25.175
// MHz dot clock; a frame is the same in the 320x200 and the 80x25 mode.
#pragma once
#include <cstdint>

using Ticks = uint64_t;

constexpr Ticks kTicksPerMillisecond = 25175;

// 449 lines of 800 dots. Counted from the start of a vertical retrace, which
// lasts two lines, the displayed picture's 400 lines begin 37 lines later.
constexpr Ticks kTicksPerLine = 800;
constexpr int kLinesPerFrame = 449;
constexpr int kDisplayedLines = 400;
constexpr int kRetraceLine = 412;  // the frame's line at which vertical retrace starts
constexpr int kRetraceLines = 2;
constexpr int kFirstDisplayLineAfterRetrace = kLinesPerFrame - kRetraceLine;  // 37
constexpr Ticks kTicksPerFrame = kTicksPerLine * kLinesPerFrame;
// The retrace status bit is set for the length of vertical sync.
constexpr Ticks kRetraceTicks = kRetraceLines * kTicksPerLine;

// Whole microseconds since the program started, as the trace shows them.
constexpr uint64_t TicksToMicroseconds(Ticks t) { return t * 1000 / kTicksPerMillisecond; }

// Start of vertical retrace number k (k >= 1).
constexpr Ticks RetraceStart(uint64_t k) { return k * kTicksPerFrame; }

// Start of displayed line `line` (0..399) of the frame that follows retrace k
// (k = 0: the first frame, from the start) and ends at retrace k + 1.
constexpr Ticks DisplayLineStart(uint64_t k, int line) {
  return RetraceStart(k) + Ticks(kFirstDisplayLineAfterRetrace + line) * kTicksPerLine;
}

// Whether the vertical retrace status bit is set at time t.
constexpr bool InRetrace(Ticks t) { return t >= kTicksPerFrame && t % kTicksPerFrame < kRetraceTicks; }

// The first instant after t at which the retrace status bit changes.
constexpr Ticks NextRetraceChange(Ticks t) {
  const Ticks frameStart = t - t % kTicksPerFrame;
  return InRetrace(t) ? frameStart + kRetraceTicks : frameStart + kTicksPerFrame;
}
