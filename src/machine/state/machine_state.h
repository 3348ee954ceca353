// The emulated PC's state: a plain value, reset at the start of every run.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "machine/state/frame_timing.h"
#include "machine/state/pc_profiles.h"
#include "machine/state/vga_registers.h"

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
  bool operator==(const TimeOfDay&) const = default;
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
  uint8_t textAttribute = 0x07;
  uint8_t normalAttribute = 0x07;
  // The program's settings from the front end: the seed, the break time and
  // the time of day at the start.
  std::optional<uint32_t> seed;
  std::optional<Ticks> breakAt;
  TimeOfDay startTime;
  bool breakTriggered = false;  // breakAt has been reached
  bool breakRequested = false;  // a Ctrl-Break not yet acted on
  bool operator==(const RuntimeState&) const = default;
};

// What the work costs on the PC the machine models, in fractions of a tick
// (kTickFractions).
struct PcCosts {
  const PcProfile* profile = nullptr;
  std::array<uint64_t, kWorkCount> workCost{};
  uint64_t portAccessCost = 0, videoByteCost = 0;
  bool operator==(const PcCosts&) const = default;
};

struct MachineState {
  VgaState vga;
  BiosState bios;
  ClockState clock;
  RuntimeState runtime;
  PcCosts pc;
  bool operator==(const MachineState&) const = default;
};
