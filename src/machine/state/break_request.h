// A Ctrl-Break: noted at any moment, acted on by console output and at the
// program's end.
#pragma once
#include "machine/state/current_machine.h"

inline void RequestBreak() { CurrentState().runtime.breakRequested = true; }
inline bool BreakRequested() { return CurrentState().runtime.breakRequested; }
