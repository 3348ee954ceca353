// The PC that the show runs on: one machine state, reset by StartMachine.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "clock.h"
#include "frame_sink.h"
#include "trace.h"

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct MachineConfig {
  FrameSink* sink = nullptr;     // receives every retrace; none: frames are not composed
  TraceLog* trace = nullptr;     // the machine trace; none: nothing is traced
  std::optional<uint32_t> seed;  // fixed random state instead of the time of day
  std::optional<Ticks> breakAt;  // a break request at this virtual time
  TimeOfDay startTime;           // time of day when the program starts
  std::string* console = nullptr;  // standard output goes here; none: file descriptor 1
};

constexpr uint32_t kGraphicsMemorySize = 0x10000;  // segment A000h
constexpr uint32_t kTextMemorySize = 0x8000;       // segment B800h: 16K cells, rows past 25 exist

struct VgaState {
  uint8_t mode = 0x03;
  std::array<std::array<uint8_t, 3>, 256> dac{};
  uint8_t dacWriteIndex = 0;
  uint8_t dacComponent = 0;  // 0 red, 1 green, 2 blue: the next data byte's place
  uint8_t crtcIndex = 0;
  std::array<uint8_t, 0x19> crtc{};
  uint8_t attributeIndex = 0;
  bool attributeExpectsIndex = true;  // the 3C0h flip-flop
  bool paletteAddressSource = true;   // bit 5 of the last index byte: display on
  std::array<uint8_t, 0x15> attribute{};
  std::array<uint8_t, kGraphicsMemorySize> graphics{};
  std::array<uint8_t, kTextMemorySize> text{};
};

struct BiosState {
  uint8_t cursorRow = 0, cursorColumn = 0;  // display page 0
};

struct ClockState {
  Ticks now = 0;
  uint64_t retraces = 0;  // retraces begun so far
  // An Input Status read with nothing after it yet: a polling loop if the
  // next port access is another such read at the same instant.
  bool statusReadPending = false;
};

struct RuntimeState {
  uint32_t randomState = 0;
  uint8_t textAttribute = 0x07;
  uint8_t normalAttribute = 0x07;
  bool breakTriggered = false;  // breakAt has been reached
};

struct MachineState {
  MachineConfig config;
  VgaState vga;
  BiosState bios;
  ClockState clock;
  RuntimeState runtime;
};

// The one machine. Trivially destructible, so it outlives every use while
// the process ends.
extern MachineState theMachine;
inline MachineState& Machine() { return theMachine; }

// An event for the trace; an untraced run does not even format it.
template <typename... Args>
void Trace(const char* format, Args... args) {
  if (theMachine.config.trace) TraceEvent(format, args...);
}

// A fresh machine as DOS leaves it for a program: 80x25 text mode, blank page,
// cursor top left, clock at zero, no break pending.
void StartMachine(const MachineConfig& config);
