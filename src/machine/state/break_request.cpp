/*
 * Keeps one flag a signal handler may set; repeats before clearing count once.
 */
#include "machine/state/break_request.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t breakFlag = 0;
}

void RequestBreak() { breakFlag = 1; }
bool BreakRequested() { return breakFlag != 0; }
void ClearBreakRequest() { breakFlag = 0; }
