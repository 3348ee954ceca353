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

constexpr uint32_t kPlaneSize = 0x10000;           // each of the VGA's four memory planes
constexpr uint32_t kGraphicsMemorySize = 0x10000;  // segment A000h
constexpr uint32_t kTextMemorySize = 0x8000;       // segment B800h: 16K cells, rows past 25 exist
constexpr uint32_t kFontSlotSize = 32;             // a glyph's place in plane 2: 16 rows used

template <typename Vga>
class TextMemoryView;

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
  // Video memory is the VGA's four planes, which both modes address. The
  // 256-colour mode chains them: the byte at A000h:a is byte a of plane
  // a mod 4, so it sees a quarter of each plane; `graphics` holds that
  // quarter in the mode's order, the screen as one array. The other three
  // quarters are `unchainedBytes`. PlaneByte reaches any byte of a plane.
  std::array<uint8_t, kGraphicsMemorySize> graphics{};
  std::array<uint8_t, 3 * kPlaneSize> unchainedBytes{};
  // Text mode at B800h: the byte at offset t is byte t with bit 0 cleared
  // of plane t mod 2 (characters in plane 0, attributes in plane 1); the
  // glyphs are in plane 2, glyph c at c * 32.
  TextMemoryView<VgaState> text();
  TextMemoryView<const VgaState> text() const;
  bool operator==(const VgaState&) const = default;
};

// Byte `offset` of plane `plane` (0..3). Bytes whose offset is the plane's
// number mod 4 are the chained mode's; the others lie in three banks of the
// planes' remaining bytes, by (offset - plane) mod 4.
template <typename Vga>
inline auto& PlaneByte(Vga& vga, uint32_t plane, uint32_t offset) {
  const uint32_t bank = (offset - plane) & 3;
  const uint32_t at = (offset & 0xFFFC) | plane;
  return bank == 0 ? vga.graphics[at] : vga.unchainedBytes[(bank - 1) * kPlaneSize + at];
}

// Text mode's view of the planes: its 32K bytes, characters and attributes
// in turn, as the program at B800h sees them.
template <typename Vga>
class TextMemoryView {
 public:
  explicit TextMemoryView(Vga& vga) : vga_(&vga) {}
  auto& operator[](size_t t) const { return PlaneByte(*vga_, uint32_t(t & 1), uint32_t(t & 0xFFFE)); }
  static constexpr size_t size() { return kTextMemorySize; }
  void fill(uint8_t value) const {
    for (size_t t = 0; t < size(); ++t) (*this)[t] = value;
  }

  class Iterator {
   public:
    Iterator(const TextMemoryView* view, size_t t) : view_(view), t_(t) {}
    auto& operator*() const { return (*view_)[t_]; }
    Iterator& operator++() {
      ++t_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return t_ == other.t_; }

   private:
    const TextMemoryView* view_;
    size_t t_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  Vga* vga_;
};

inline TextMemoryView<VgaState> VgaState::text() { return TextMemoryView<VgaState>(*this); }
inline TextMemoryView<const VgaState> VgaState::text() const { return TextMemoryView<const VgaState>(*this); }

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
  bool breakRequested = false;  // a Ctrl-Break not yet acted on
  bool operator==(const RuntimeState&) const = default;
};

// What the work costs on the PC the machine models, in fractions of a tick
// (kTickFractions).
struct PcCosts {
  const PcProfile* profile = nullptr;
  std::array<uint64_t, kWorkCount> workCost{};
  uint64_t portAccessCost = 0, videoReadCost = 0, videoWriteCost = 0;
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
