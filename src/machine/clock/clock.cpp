/*
 * Moves virtual time in steps that stop at each retrace, so that lines, frames and a break keep
 * their order however long the wait. Work gathers as owed fractions of a tick, paid off in whole
 * ticks by a wait or by settling. Both then renew the limit, which depends on the new time.
 */
#include "machine/clock/clock.h"

#include <algorithm>
#include <limits>

#include "machine/frames/frames.h"
#include "machine/state/break_request.h"
#include "machine/state/trace.h"

void MoveClockTo(Ticks t) {
  MachineState& m = CurrentState();
  while (m.clock.now < t) {
    Ticks next = RetraceStart(m.clock.retraces + 1);
    Ticks step = next <= t ? next : t;
    const std::optional<Ticks>& breakAt = m.runtime.breakAt;
    // Tested before the clock moves: a break due within this step is requested once, ahead of the
    // step's lines and frame.
    if (breakAt && !m.runtime.breakTriggered && *breakAt <= step) {
      m.runtime.breakTriggered = true;
      RequestBreak();
    }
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
  MachineState& m = CurrentState();
  // The work owed was done before the wait's end; the wait keeps the
  // fraction of a tick it began at.
  const Ticks now = Now();
  // Now() has counted the whole ticks, so only the remainder stays owed.
  m.clock.owed %= kTickFractions;
  if (t < now) t = now;
  if (t > m.clock.now) {
    m.clock.statusReadsNow = 0;
    m.clock.statusReadLast = false;
  }
  MoveClockTo(t);
  UpdateOwedLimit();
}

void SettleOwedTime() {
  ClockState& clock = CurrentState().clock;
  const Ticks whole = clock.owed / kTickFractions;
  clock.owed %= kTickFractions;
  MoveClockTo(clock.now + whole);
  UpdateOwedLimit();
}

void UpdateOwedLimit() {
  MachineState& m = CurrentState();
  if (!m.pc.profile || m.pc.profile->cpuMegahertz == 0) {
    m.clock.owedLimit = std::numeric_limits<uint64_t>::max();
    return;
  }
  const Ticks now = m.clock.now;
  Ticks next = RetraceStart(m.clock.retraces + 1);
  if (Ticks line = NextLineToDraw(); line < next) next = line;
  // A break already due counts as one tick ahead, which keeps the subtraction below from reaching
  // zero or wrapping.
  if (m.runtime.breakAt && !m.runtime.breakTriggered) next = std::min(next, std::max(*m.runtime.breakAt, now + 1));
  m.clock.owedLimit = (next - now) * kTickFractions;
}
