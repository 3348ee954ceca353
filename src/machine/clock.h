// The virtual clock's scheduler: time moves only when the show waits or its
// work takes time, so every run has the same timeline; as it moves, the
// frame's lines are drawn, frames delivered at each retrace and a break
// requested at its time.
#pragma once
#include "frame_timing.h"

// The time now, the work owed included.
Ticks Now();
// A wait until t (no earlier than Now()): the work owed is inside it, the
// clock moves to t announcing every retrace that begins on the way, and
// status reads after it are no longer those of a polling loop.
void AdvanceClockTo(Ticks t);
// Moves the clock to t with all that happens on the way, and nothing else.
void MoveClockTo(Ticks t);
