#include "machine/machine.h"

#include <memory>

#include "machine/clock/clock.h"
#include "machine/clock/work_time.h"
#include "machine/devices/bios.h"
#include "machine/frames/frames.h"

void AttachFrameSink(FrameSink* sink) {
  Host().sink = sink;
  FrameSinkChanged();
  UpdateOwedLimit();
}
void AttachTrace(TraceLog* trace) { Host().trace = trace; }
void AttachConsole(std::string* console) { Host().console = console; }
void AttachWhileBlocked(HostCallback whileBlocked) { Host().whileBlocked = whileBlocked; }

void StartMachine(const MachineConfig& config) {
  MachineState& m = CurrentState();
  std::construct_at(&m);  // in place: the state is too large for a temporary on a small stack
  m.runtime.seed = config.seed;
  m.runtime.breakAt = config.breakAt;
  m.runtime.startTime = config.startTime;
  SetUpWorkCosts(config.pc ? *config.pc : InstantPc());
  SetModeRegisters(kModeText80x25, true);
  AttachFrameSink(config.sink);  // at time 0: the first frame is drawn for it
  AttachTrace(config.trace);
  AttachConsole(config.console);
  AttachWhileBlocked(config.whileBlocked);
  Host().files = config.files;
}

Machine::Machine(std::unique_ptr<ProgramStorage> program) : parts_(std::make_unique<Parts>()) {
  parts_->program = std::move(program);
}
Machine::~Machine() = default;

void Machine::Start(const MachineConfig& config) {
  MachineOnThread bound(*this);
  StartMachine(config);
}

MachineOnThread::MachineOnThread(Machine& machine)
    : state_(&machine.parts_->state),
      host_(&machine.parts_->host),
      frame_(&machine.parts_->frame),
      program_(machine.parts_->program.get()) {}
