// How the program ends: every end (normal, run-time error, break) throws a
// ProgramEnd that the executable's main catches to exit with its status.
#pragma once

struct ProgramEnd {
  int status;
};

// Traces the exit and throws ProgramEnd{status}.
[[noreturn]] void ExitProgram(int status);
