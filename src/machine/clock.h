// The virtual clock. Time is counted in ticks of the VGA's 25.175 MHz dot clock
// and moves only when the show waits, so every run has the same timeline.
#pragma once
#include <cstdint>

using Ticks = uint64_t;

constexpr Ticks kTicksPerMillisecond = 25175;
// 800 dots a line, 449 lines a frame, in both the 320x200 and the 80x25 mode.
constexpr Ticks kTicksPerFrame = 800 * 449;
// Vertical sync lasts two scan lines; the retrace status bit is set that long.
constexpr Ticks kRetraceTicks = 2 * 800;

// Whole microseconds since the program started, as the trace shows them.
constexpr uint64_t TicksToMicroseconds(Ticks t) { return t * 1000 / kTicksPerMillisecond; }

// Start of vertical retrace number k (k >= 1).
constexpr Ticks RetraceStart(uint64_t k) { return k * kTicksPerFrame; }

Ticks Now();
// Advances the clock to t, announcing every retrace that begins on the way.
void AdvanceClockTo(Ticks t);
// Whether the vertical retrace status bit is set at time t.
bool InRetrace(Ticks t);
// The first instant after t at which the retrace status bit changes.
Ticks NextRetraceChange(Ticks t);
