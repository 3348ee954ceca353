// The time that work takes on the PC the machine models. Each cost is added
// to the time owed, which the clock settles when it must (see clock.h). On
// the instant PC every cost is zero and nothing moves.
#pragma once
#include <cstdint>

#include "machine/clock/clock.h"
#include "machine/state/pc_profiles.h"

// The costs of a profile in the clock's fractions of a tick.
void SetUpWorkCosts(const PcProfile& pc);

inline void SpendTime(uint64_t fractions) {
  ClockState& clock = CurrentState().clock;
  clock.owed += fractions;
  if (clock.owed >= clock.owedLimit) SettleOwedTime();
}

// A unit of the program's own work (with the video memory it touches). A
// status read after it is no longer one of a polling loop's.
inline void SpendWork(Work work) {
  ClockState& clock = CurrentState().clock;
  clock.statusReadsNow = 0;
  clock.statusReadLast = false;
  SpendTime(CurrentState().pc.workCost[int(work)]);
}
inline void SpendPortAccesses(uint32_t count) { SpendTime(count * CurrentState().pc.portAccessCost); }
// Video-memory accesses of 16 bits or fewer, beyond the code that makes them.
inline void SpendVideoAccesses(uint32_t reads, uint32_t writes) {
  SpendTime(reads * CurrentState().pc.videoReadCost + writes * CurrentState().pc.videoWriteCost);
}
// A time in nanoseconds of the profile's table.
void SpendNanoseconds(double nanoseconds);
