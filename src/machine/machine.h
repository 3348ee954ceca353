// The machine's façade for a front end: a run's config, the start of a run
// and the attachments a front end may change while it plays.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "machine/frames/frame_sink.h"
#include "machine/state/current_machine.h"
#include "machine/state/pc_profiles.h"
#include "machine/state/trace.h"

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
};

// Where the output goes may change during a run (a sink from a chosen retrace
// on, say). A sink attached at a retrace gets the next frame drawn line by
// line; one attached later in a frame gets that frame composed at its retrace
// from the state then.
void AttachFrameSink(FrameSink* sink);
void AttachTrace(TraceLog* trace);
void AttachConsole(std::string* console);
void AttachWhileBlocked(HostCallback whileBlocked);

// The whole machine as DOS leaves it for a program, whatever ran before: 80x25
// text mode, blank page, all other video memory zero, cursor top left, clock
// at zero, no break pending; and the config's attachments and settings.
void StartMachine(const MachineConfig& config);
