// The machine's façade for a front end: a Machine value, a run's config, the
// start of a run and the attachments a front end may change while it plays.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "machine/dos/program_storage.h"
#include "machine/frames/frame_sink.h"
#include "machine/frames/frames.h"
#include "machine/state/current_machine.h"
#include "machine/state/pc_profiles.h"
#include "machine/state/trace.h"

class FileCache;

// What a front end hands the machine for one run.
struct MachineConfig {
  FrameSink* sink = nullptr;       // receives every retrace; none: frames are not drawn
  TraceLog* trace = nullptr;       // the machine trace; none: nothing is traced
  std::optional<uint32_t> seed;    // fixed random state instead of the time of day
  std::optional<Ticks> breakAt;    // a break request at this virtual time
  const PcProfile* pc = nullptr;   // the PC whose speed the work has; none: instant
  TimeOfDay startTime;             // time of day when the program starts
  std::string* console = nullptr;  // standard output goes here; none: file descriptor 1
  HostCallback whileBlocked;       // see MachineHost::whileBlocked
  FileCache* files = nullptr;      // see MachineHost::files
};

// A PC: its state, the host's attachments, the frame it is drawing and the
// program's storage. A front end owns as many as it likes; the code that
// runs on a machine reaches it through the thread it is bound to (below).
class Machine {
 public:
  // `program`: the storage of the program it runs, if known already.
  explicit Machine(std::unique_ptr<ProgramStorage> program = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineState& State() const { return parts_->state; }

  // The program's storage, kept from run to run; none until one is loaded.
  // A binding made before the load goes on without it.
  ProgramStorage* Program() const { return parts_->program.get(); }
  void LoadProgram(std::unique_ptr<ProgramStorage> program) { parts_->program = std::move(program); }

 private:
  friend class MachineOnThread;
  struct Parts {
    MachineState state;
    MachineHost host;
    FrameInProgress frame;
    std::unique_ptr<ProgramStorage> program;
  };
  std::unique_ptr<Parts> parts_;  // on the heap: too large for a small stack
};

// Binds a machine to this thread while it lives: the machine's code and the
// program's work on it. A binding made inside another gives the thread back
// to the outer one when it ends.
class MachineOnThread {
 public:
  explicit MachineOnThread(Machine& machine);

 private:
  BindToThread<MachineState> state_;
  BindToThread<MachineHost> host_;
  BindToThread<FrameInProgress> frame_;
  BindToThread<ProgramStorage> program_;
};

// Where the output goes may change during a run (a sink from a chosen retrace
// on, say). A sink attached at a retrace gets the next frame drawn line by
// line; one attached later in a frame gets that frame composed at its retrace
// from the state then.
void AttachFrameSink(FrameSink* sink);
void AttachWhileBlocked(HostCallback whileBlocked);

// The machine bound to this thread as DOS leaves it for a program, whatever
// ran before: 80x25 text mode, blank page, all other video memory zero,
// cursor top left, clock at zero, no break pending; and the config's
// attachments and settings.
void StartMachine(const MachineConfig& config);
