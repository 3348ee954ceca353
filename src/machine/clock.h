// The virtual clock's scheduler: time moves only when the show waits, so
// every run has the same timeline; as it moves, the frame's lines are drawn,
// frames delivered at each retrace and a break requested at its time.
#pragma once
#include "frame_timing.h"

Ticks Now();
// Advances the clock to t, announcing every retrace that begins on the way.
void AdvanceClockTo(Ticks t);
