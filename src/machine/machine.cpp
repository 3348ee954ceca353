#include "machine/machine.h"

#include <memory>

#include "machine/clock/clock.h"
#include "machine/clock/work_time.h"
#include "machine/devices/bios.h"
#include "machine/frames/frames.h"
#include "machine/state/break_request.h"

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
