// The machine draws each frame once, whoever watches, and hands it to the
// frame sink.
#pragma once
#include <cstdint>

#include "clock.h"

// At the start of retrace `retrace`: the frame just ended, drawn if the sink
// wants it, goes to the sink.
void DeliverFrame(uint64_t retrace, Ticks time);
