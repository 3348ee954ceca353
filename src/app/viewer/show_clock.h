// The show's time as a viewer counts it: retraces, seconds and their text.
#pragma once
#include <cstdint>
#include <string>

#include "machine/clock/clock.h"

constexpr double kRetracesPerSecond = double(kTicksPerMillisecond) * 1000 / double(kTicksPerFrame);

// "m:ss.s", as the seek bar shows a retrace's time.
std::string ClockText(uint64_t retrace);
