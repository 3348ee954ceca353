// A Ctrl-Break: noted at any moment (from a signal handler too), acted on by
// console output and at the program's end.
#pragma once

void RequestBreak();  // async-signal-safe
bool BreakRequested();
void ClearBreakRequest();
