// The virtual clock's scheduler: time moves only when the show waits or its
// work takes time, so every run has the same timeline; as it moves, the
// frame's lines are drawn, frames delivered at each retrace and a break
// requested at its time.
#pragma once
#include "machine/state/current_machine.h"
#include "machine/state/frame_timing.h"

// A wait until t (no earlier than Now()): the work owed is inside it, the
// clock moves to t announcing every retrace that begins on the way, and
// status reads after it are no longer those of a polling loop.
void AdvanceClockTo(Ticks t);
// Moves the clock to t with all that happens on the way, and nothing else.
void MoveClockTo(Ticks t);

// The time owed for work is settled only when it reaches the next instant at
// which anything can be seen (the next line to draw, a retrace, a break), so
// costs are cheap and the lines are still drawn as the clock passes them.
// The clock moved on by the whole ticks owed.
void SettleOwedTime();
// The next owed time at which the clock must move; called whenever the clock,
// the costs or what is drawn changes.
void UpdateOwedLimit();
