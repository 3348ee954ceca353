/*
 * Moves time in steps that end at the next retrace or the target, so a frame's lines are drawn
 * before it is delivered.
 */
#include "clock.h"

#include "break_request.h"
#include "frames.h"
#include "machine.h"
#include "work_time.h"

Ticks Now() {
  const ClockState& clock = Machine().clock;
  return clock.now + clock.owed / kTickFractions;
}

void MoveClockTo(Ticks t) {
  MachineState& m = Machine();
  while (m.clock.now < t) {
    Ticks next = RetraceStart(m.clock.retraces + 1);
    Ticks step = next <= t ? next : t;
    const std::optional<Ticks>& breakAt = m.runtime.breakAt;
    if (breakAt && !m.runtime.breakTriggered && *breakAt <= step) {
      m.runtime.breakTriggered = true;
      RequestBreak();
    }
    // Must come before the retrace count goes up, since DrawLinesUpTo places the frame's lines by
    // that count.
    DrawLinesUpTo(step);
    m.clock.now = step;
    if (step == next) {
      ++m.clock.retraces;
      Trace("retrace %llu", static_cast<unsigned long long>(m.clock.retraces));
      DeliverFrame(m.clock.retraces, step);
    }
  }
}

void AdvanceClockTo(Ticks t) {
  MachineState& m = Machine();
  // The work owed was done before the wait's end; the wait keeps the
  // fraction of a tick it began at.
  const Ticks now = Now();
  // Whole owed ticks are already in `now`: owing 2.5 moves the clock at least 2 and keeps 0.5.
  m.clock.owed %= kTickFractions;
  if (t < now) t = now;
  if (t > m.clock.now) {
    m.clock.statusReadsNow = 0;
    m.clock.statusReadLast = false;
  }
  MoveClockTo(t);
  UpdateOwedLimit();
}
