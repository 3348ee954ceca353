/*
 * Binds the machine before starting it, and turns the ProgramEnd that closes the show into the
 * returned exit status.
 */
#include "show/play_show.h"

#include <memory>

#include "machine/dos/program_end.h"
#include "show/run_show.h"
#include "show/state/show_state.h"

int PlayShow(Machine& machine, const MachineConfig& config) {
  if (!machine.Program()) machine.LoadProgram(std::make_unique<ShowState>());
  MachineOnThread bound(machine);
  StartMachine(config);
  try {
    RunShow();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}
