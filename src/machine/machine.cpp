#include "machine.h"

#include <memory>

#include "bios.h"
#include "break_request.h"

MachineState& Machine() {
  static MachineState* state = new MachineState;  // never destroyed: usable while the process ends
  return *state;
}

void StartMachine(const MachineConfig& config) {
  MachineState& m = Machine();
  m.config = config;
  m.clock = ClockState{};
  m.runtime = RuntimeState{};
  m.bios = BiosState{};
  ClearBreakRequest();
  SetModeRegisters(0x03, true);
}
