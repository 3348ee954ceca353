// The machine that the program runs on, as every part of the model reaches it.
#pragma once
#include "machine/state/machine_host.h"
#include "machine/state/machine_state.h"

// The machine and its host that the model works on. Trivially destructible,
// so they outlive every use while the process ends.
extern MachineState theMachine;
extern MachineHost theHost;
inline MachineState& Machine() { return theMachine; }
// What front ends read: the machine as it stands, never to be changed by them.
inline const MachineState& MachineView() { return theMachine; }
inline const MachineHost& Host() { return theHost; }

// The time now, the work owed included.
inline Ticks Now() { return theMachine.clock.now + theMachine.clock.owed / kTickFractions; }
