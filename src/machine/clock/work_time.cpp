/*
 * Converts a PC profile's nanosecond costs to whole fractions of a tick, once at set-up.
 */
#include "machine/clock/work_time.h"

#include <cmath>

namespace {

uint64_t Fractions(double nanoseconds) {
  return uint64_t(std::llround(nanoseconds * kTicksPerMillisecond / 1e6 * double(kTickFractions)));
}

}  // namespace

void SetUpWorkCosts(const PcProfile& pc) {
  PcCosts& costs = CurrentState().pc;
  // Only the address is kept, so the profile must outlive its use here.
  costs.profile = &pc;
  for (int w = 0; w < kWorkCount; ++w) costs.workCost[w] = Fractions(WorkNanoseconds(pc, Work(w)));
  costs.portAccessCost = Fractions(pc.portAccessNs);
  costs.videoReadCost = Fractions(pc.videoReadNs);
  costs.videoWriteCost = Fractions(pc.videoWriteNs);
  // The limit depends on the profile just set.
  UpdateOwedLimit();
}

void SpendNanoseconds(double nanoseconds) { SpendTime(Fractions(nanoseconds)); }
