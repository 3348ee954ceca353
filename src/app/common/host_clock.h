// The host's clocks: the time of day, for the machine's clock at start, and
// the steady clock that paces the show in real time.
#pragma once
#include <chrono>

#include "machine/machine.h"

using WallClock = std::chrono::steady_clock;

TimeOfDay HostTimeOfDay();
