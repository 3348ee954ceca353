// What the programs share about their own process.
#pragma once
#include <string>

// A closed standard stream would pass its number on to the next file opened
// (the display connection, the trace, a frame), and the show's output would
// go into it: each closed one is opened on /dev/null. Returns whether
// standard output was closed.
bool ReopenClosedStandardStreams();

// Text the user asked for (--help, --version) on standard output. Returns
// whether all of it got there; if not, says why on standard error after
// "PROGRAM: ".
bool PrintRequested(const std::string& text, bool outputClosed, const char* program);

// The folder the running executable is in ("." when it cannot be told).
std::string ExecutableFolder();
