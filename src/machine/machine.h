// The PC that the show runs on: the emulated state, a plain value reset by
// StartMachine, and beside it the host's attachments (where frames, the trace
// and standard output go), which are not part of the machine.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "frame_sink.h"
#include "frame_timing.h"
#include "pc_profiles.h"
#include "trace.h"
#include "vga_registers.h"

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
  bool operator==(const TimeOfDay&) const = default;
};

// A host's callback with the context it needs (its viewer, say).
struct HostCallback {
  void (*call)(void* context) = nullptr;
  void* context = nullptr;
  explicit operator bool() const { return call != nullptr; }
  void operator()() const { call(context); }
  bool operator==(const HostCallback&) const = default;
};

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

constexpr uint32_t kGraphicsMemorySize = 0x10000;  // segment A000h
constexpr uint32_t kTextMemorySize = 0x8000;       // segment B800h: 16K cells, rows past 25 exist

struct VgaState {
  uint8_t mode = kModeText80x25;
  std::array<std::array<uint8_t, 3>, 256> dac{};
  uint8_t dacWriteIndex = 0;
  uint8_t dacStartIndex = 0;  // the last index written to 3C8h, as an inspector shows it
  uint8_t dacComponent = 0;   // 0 red, 1 green, 2 blue: the next data byte's place
  uint8_t crtcIndex = 0;
  std::array<uint8_t, kCrtcRegisterCount> crtc{};
  uint8_t attributeIndex = 0;
  bool attributeExpectsIndex = true;  // the 3C0h flip-flop
  bool paletteAddressSource = true;   // bit 5 of the last index byte: display on
  std::array<uint8_t, kAttributeRegisterCount> attribute{};
  std::array<uint8_t, kGraphicsMemorySize> graphics{};
  std::array<uint8_t, kTextMemorySize> text{};
  bool operator==(const VgaState&) const = default;
};

struct BiosState {
  uint8_t cursorRow = 0, cursorColumn = 0;  // display page 0
  bool operator==(const BiosState&) const = default;
};

// The clock counts the time that work owes in fractions of a tick.
constexpr uint64_t kTickFractions = 1 << 16;

struct ClockState {
  Ticks now = 0;          // the clock, without the work owed
  uint64_t retraces = 0;  // retraces begun so far
  // Input Status reads since the clock last moved for a wait or work was
  // done, and whether the last port access was one of them: the signs of a
  // polling loop.
  uint8_t statusReadsNow = 0;
  bool statusReadLast = false;
  // The time of the work done since the clock last moved, and how much of it
  // may be owed before the clock must move (see work_time.h).
  uint64_t owed = 0;
  uint64_t owedLimit = std::numeric_limits<uint64_t>::max();
  bool operator==(const ClockState&) const = default;
};

struct RuntimeState {
  uint32_t randomState = 0;
  uint32_t seedUsed = 0;  // the state SeedRandomFromClock set: the seed that replays the run
  uint8_t textAttribute = 0x07;
  uint8_t normalAttribute = 0x07;
  // The program's settings from the front end: the seed, the break time and
  // the time of day at the start.
  std::optional<uint32_t> seed;
  std::optional<Ticks> breakAt;
  TimeOfDay startTime;
  bool breakTriggered = false;  // breakAt has been reached
  bool operator==(const RuntimeState&) const = default;
};

// The PC's costs, in fractions of a tick (kTickFractions).
struct PcState {
  const PcProfile* profile = nullptr;
  std::array<uint64_t, kWorkCount> workCost{};
  uint64_t portAccessCost = 0, videoByteCost = 0;
  bool operator==(const PcState&) const = default;
};

struct MachineState {
  VgaState vga;
  BiosState bios;
  ClockState clock;
  RuntimeState runtime;
  PcState pc;
  bool operator==(const MachineState&) const = default;
};

// Where the machine's output goes; set with the Attach calls.
struct MachineHost {
  FrameSink* sink = nullptr;
  TraceLog* trace = nullptr;
  std::string* console = nullptr;
  // Called while the machine waits for the host with its clock standing still:
  // a read of a picture file that has no data yet (a terminal, say). It is
  // called when the wait begins and again after every slice of the wait, at
  // most 100 ms of real time; a signal caught by a handler ends the slice at
  // once. It runs outside any signal handler, so it may do anything; to end
  // the program it throws (the exception leaves through RunShow, or the
  // front end's own headless runs, to the front end's main, as ProgramEnd does, with the trace and virtual time as they
  // were before the read). When it returns, the wait goes on. None: the wait
  // goes on until data comes or the process is killed.
  HostCallback whileBlocked;
};

// The one machine and its host. Trivially destructible, so they outlive
// every use while the process ends.
extern MachineState theMachine;
extern MachineHost theHost;
inline MachineState& Machine() { return theMachine; }
// What front ends read: the machine as it stands, never to be changed by them.
inline const MachineState& MachineView() { return theMachine; }
inline const MachineHost& Host() { return theHost; }

// A front end may change where frames go at any time (a viewer that has
// caught up with the moment to show, say). A sink attached at a retrace gets
// the next frame drawn line by line; one attached later in a frame gets that
// frame composed at its retrace from the state then.
void AttachFrameSink(FrameSink* sink);
void AttachTrace(TraceLog* trace);
void AttachConsole(std::string* console);
void AttachWhileBlocked(HostCallback whileBlocked);

// An event for the trace; an untraced run does not even format it.
template <typename... Args>
void Trace(const char* format, Args... args) {
  if (theHost.trace) TraceEvent(format, args...);
}

// The whole machine as DOS leaves it for a program, whatever ran before: 80x25
// text mode, blank page, all other video memory zero, cursor top left, clock
// at zero, no break pending; and the config's attachments and settings.
void StartMachine(const MachineConfig& config);
