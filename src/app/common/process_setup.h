// What the programs share about their own process.
#pragma once
#include <string>

// A closed standard stream would pass its number on to the next file opened
// (the display connection, the trace, a frame), and the show's output would
// go into it: each closed one is opened on /dev/null. Returns whether
// standard output was closed.
bool ReopenClosedStandardStreams();

// Has `handler` take `signal`, system calls restarted after it, unless the
// signal is ignored: one ignored when the program started (nohup's SIGHUP,
// SIGINT in a script's background job) stays so, as whoever started it
// meant.
void CatchSignal(int signal, void (*handler)(int));

// The folder the running executable is in ("." when it cannot be told).
std::string ExecutableFolder();
