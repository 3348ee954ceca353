// The one way to play the show: once, on a machine, with a run's config.
#pragma once
#include "machine/machine.h"

// Starts `machine` with `config` and plays the show on it to the program's
// end; returns the program's exit status. Whatever else the host throws from
// a sink or a callback (a seek, a quit) leaves through it, the machine
// stopped where it was. The machine is bound to the thread while it plays.
int PlayShow(Machine& machine, const MachineConfig& config);
