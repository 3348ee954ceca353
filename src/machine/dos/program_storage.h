// The program's own static storage, which a program keeps in its data
// segment: the machine holds it for the program that it runs, and the
// program's code reaches it through the machine bound to its thread.
#pragma once
#include "machine/state/thread_binding.h"

class ProgramStorage {
 public:
  virtual ~ProgramStorage() = default;
};

// The running program's storage, as the program knows its own type.
template <typename Storage>
Storage& CurrentProgramStorage() {
  return static_cast<Storage&>(*Bound<ProgramStorage>::current);
}
