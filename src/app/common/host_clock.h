// The host's time of day, for the machine's clock at start.
#pragma once
#include "machine/machine.h"

TimeOfDay HostTimeOfDay();
