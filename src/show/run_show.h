#pragma once

// The whole show, from the run-time start-up to the program's end. Never
// returns: it ends by throwing ProgramEnd.
[[noreturn]] void RunShow();
