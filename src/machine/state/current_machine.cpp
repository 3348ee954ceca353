/*
 * Holds one process-wide state and host, with no destructors run at exit.
 */
#include "machine/state/current_machine.h"

#include <type_traits>

MachineState theMachine;
MachineHost theHost;
static_assert(std::is_trivially_destructible_v<MachineState>);
static_assert(std::is_trivially_destructible_v<MachineHost>);
