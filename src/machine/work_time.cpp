/*
 * Turns a profile's costs from nanoseconds into fractions of a tick and works out how much owed
 * time may gather before the clock has to move. Settling moves the clock by whole ticks and then
 * sets a fresh limit.
 */
#include "work_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "clock.h"
#include "frames.h"

namespace {

uint64_t Fractions(double nanoseconds) {
  return uint64_t(std::llround(nanoseconds * kTicksPerMillisecond / 1e6 * double(kTickFractions)));
}

}  // namespace

void SetUpWorkCosts(const PcProfile& pc) {
  PcState& costs = Machine().pc;
  costs.profile = &pc;
  for (int w = 0; w < kWorkCount; ++w) costs.workCost[w] = Fractions(WorkNanoseconds(pc, Work(w)));
  costs.portAccessCost = Fractions(pc.portAccessNs);
  costs.videoByteCost = Fractions(pc.videoByteNs);
  UpdateOwedLimit();
}

void UpdateOwedLimit() {
  MachineState& m = Machine();
  if (!m.pc.profile || m.pc.profile->cpuMegahertz == 0) {
    // With no profile or a zero clock rate, the limit is out of practical reach.
    m.clock.owedLimit = std::numeric_limits<uint64_t>::max();
    return;
  }
  const Ticks now = m.clock.now;
  Ticks next = RetraceStart(m.clock.retraces + 1);
  if (Ticks line = NextLineToDraw(); line < next) next = line;
  // A break already due is put one tick ahead: now 500 and break 400 give 501.
  if (m.runtime.breakAt && !m.runtime.breakTriggered) next = std::min(next, std::max(*m.runtime.breakAt, now + 1));
  m.clock.owedLimit = (next - now) * kTickFractions;
}

void SettleOwedTime() {
  ClockState& clock = Machine().clock;
  const Ticks whole = clock.owed / kTickFractions;
  // The part of a tick left over stays owed.
  clock.owed %= kTickFractions;
  MoveClockTo(clock.now + whole);
  UpdateOwedLimit();
}
