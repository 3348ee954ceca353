#include "machine.h"

#include <type_traits>

#include "bios.h"
#include "break_request.h"

MachineState theMachine;
static_assert(std::is_trivially_destructible_v<MachineState>);

void StartMachine(const MachineConfig& config) {
  MachineState& m = Machine();
  m.config = config;
  m.clock = ClockState{};
  m.runtime = RuntimeState{};
  m.bios = BiosState{};
  ClearBreakRequest();
  SetModeRegisters(0x03, true);
}
