// The programs' exit statuses: the BSD sysexits codes for what goes wrong
// around the show, and the window's own. The show's statuses (0, its
// run-time errors, 255 after a break) pass through unchanged.
#pragma once
#include <sysexits.h>

inline constexpr int kExitUsage = EX_USAGE;           // 64: a bad command line
inline constexpr int kExitDataError = EX_DATAERR;     // 65: input that cannot be used
inline constexpr int kExitNoInput = EX_NOINPUT;       // 66: input that cannot be read
inline constexpr int kExitSoftware = EX_SOFTWARE;     // 70: out of memory, or a fault of our own
inline constexpr int kExitCantCreate = EX_CANTCREAT;  // 73: output that cannot be written

inline constexpr int kExitNoDisplay = 1;  // the window: no display to open it on
inline constexpr int kExitQuit = 255;     // the window closed or quit, as a break ends the show

// A stop by a signal, as a shell reports a process the signal ended.
constexpr int ExitForSignal(int signal) { return 128 + signal; }
