// The state and host of the machine bound to this thread (see Machine in
// machine.h), as every part of the model reaches them.
#pragma once
#include "machine/state/machine_host.h"
#include "machine/state/machine_state.h"
#include "machine/state/thread_binding.h"

inline MachineState& CurrentState() { return *Bound<MachineState>::current; }
inline MachineHost& Host() { return *Bound<MachineHost>::current; }
// What front ends read: the machine as it stands, never to be changed by them.
inline const MachineState& MachineView() { return CurrentState(); }

// The time now, the work owed included.
inline Ticks Now() {
  const ClockState& clock = CurrentState().clock;
  return clock.now + clock.owed / kTickFractions;
}
