#include "machine.h"

#include <memory>
#include <type_traits>

#include "bios.h"
#include "break_request.h"
#include "frames.h"
#include "work_time.h"

MachineState theMachine;
MachineHost theHost;
static_assert(std::is_trivially_destructible_v<MachineState>);
static_assert(std::is_trivially_destructible_v<MachineHost>);

void AttachFrameSink(FrameSink* sink) {
  theHost.sink = sink;
  FrameSinkChanged();
  UpdateOwedLimit();
}
void AttachTrace(TraceLog* trace) { theHost.trace = trace; }
void AttachConsole(std::string* console) { theHost.console = console; }
void AttachWhileBlocked(HostCallback whileBlocked) { theHost.whileBlocked = whileBlocked; }

void StartMachine(const MachineConfig& config) {
  MachineState& m = Machine();
  std::construct_at(&m);  // in place: the state is too large for a temporary on a small stack
  m.runtime.seed = config.seed;
  m.runtime.breakAt = config.breakAt;
  m.runtime.startTime = config.startTime;
  ClearBreakRequest();
  SetUpWorkCosts(config.pc ? *config.pc : InstantPc());
  SetModeRegisters(kModeText80x25, true);
  AttachFrameSink(config.sink);  // at time 0: the first frame is drawn for it
  AttachTrace(config.trace);
  AttachConsole(config.console);
  AttachWhileBlocked(config.whileBlocked);
}
