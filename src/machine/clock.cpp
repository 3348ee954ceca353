#include "clock.h"

#include "break_request.h"
#include "frames.h"
#include "machine.h"

Ticks Now() { return Machine().clock.now; }

void AdvanceClockTo(Ticks t) {
  MachineState& m = Machine();
  while (m.clock.now < t) {
    Ticks next = RetraceStart(m.clock.retraces + 1);
    Ticks step = next <= t ? next : t;
    const std::optional<Ticks>& breakAt = m.runtime.breakAt;
    if (breakAt && !m.runtime.breakTriggered && *breakAt <= step) {
      m.runtime.breakTriggered = true;
      RequestBreak();
    }
    DrawLinesUpTo(step);
    m.clock.now = step;
    m.clock.statusReadsNow = 0;
    m.clock.statusReadLast = false;
    if (step == next) {
      ++m.clock.retraces;
      Trace("retrace %llu", static_cast<unsigned long long>(m.clock.retraces));
      DeliverFrame(m.clock.retraces, step);
    }
  }
}
