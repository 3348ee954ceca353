/*
 * Joins a machine to a thread, to its host attachments and to a fresh run. Constructing a
 * MachineOnThread makes the machine's parts current for the thread, and the free functions act on
 * those parts through CurrentState and Host, so a binding must be in place before StartMachine or
 * an attach call.
 */
#include "machine/machine.h"

#include <memory>

#include "machine/clock/clock.h"
#include "machine/clock/work_time.h"
#include "machine/devices/bios.h"
#include "machine/frames/frames.h"

void AttachFrameSink(FrameSink* sink) {
  Host().sink = sink;
  // The sink is stored first because FrameSinkChanged reads it back from the host.
  FrameSinkChanged();
  UpdateOwedLimit();
}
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
  MachineHost& host = Host();
  host.trace = config.trace;
  host.console = config.console;
  host.whileBlocked = config.whileBlocked;
  host.files = config.files;
}

Machine::Machine(std::unique_ptr<ProgramStorage> program) : parts_(std::make_unique<Parts>()) {
  parts_->program = std::move(program);
}
Machine::~Machine() = default;

MachineOnThread::MachineOnThread(Machine& machine)
    : state_(&machine.parts_->state),
      host_(&machine.parts_->host),
      frame_(&machine.parts_->frame),
      program_(machine.parts_->program.get()) {}
