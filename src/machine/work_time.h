// The time that work takes on the PC the machine models. Each cost is added
// to the time owed; the clock is moved on only when the time owed reaches
// the next instant at which anything can be seen (the next line to draw, a
// retrace, a break), so costs are cheap and the lines are still drawn as
// the clock passes them. On the instant PC every cost is zero and nothing
// moves.
#pragma once
#include <cstdint>

#include "machine.h"
#include "pc_profiles.h"

// The costs of a profile in the clock's fractions of a tick.
void SetUpWorkCosts(const PcProfile& pc);

// The clock moved on by the whole ticks owed.
void SettleOwedTime();

inline void SpendTime(uint64_t fractions) {
  ClockState& clock = theMachine.clock;
  clock.owed += fractions;
  if (clock.owed >= clock.owedLimit) SettleOwedTime();
}

// A unit of the program's own work (with the video memory it touches). A
// status read after it is no longer one of a polling loop's.
inline void SpendWork(Work work) {
  ClockState& clock = theMachine.clock;
  clock.statusReadsNow = 0;
  clock.statusReadLast = false;
  SpendTime(theMachine.pc.workCost[int(work)]);
}
inline void SpendPortAccesses(uint32_t count) { SpendTime(count * theMachine.pc.portAccessCost); }
inline void SpendVideoBytes(uint32_t count) { SpendTime(count * theMachine.pc.videoByteCost); }

// The next owed time at which the clock must move; called whenever the clock
// or what is drawn changes.
void UpdateOwedLimit();
