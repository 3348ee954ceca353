// The window sleeps between frames and has to wake on the VGA's beat. On a
// busy core Linux's scheduler lets the task running there use up its slice,
// a few milliseconds, before a task that wakes may run, unless the woken
// task asks for a shorter slice than that one's: so the window asks for the
// shortest. It takes no more CPU for it, and keeps its nice value.
#pragma once

// For the calling thread only: the threads and programs it starts begin
// with the scheduler's usual slices (and no negative nice value). A kernel
// without such slices (before 6.12) leaves it as it was.
void AskForShortSlices();
