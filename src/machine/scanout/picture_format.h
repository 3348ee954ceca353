// The picture the monitor shows: its size in each mode and its colours.
#pragma once
#include <cstdint>

#include "machine/state/frame_timing.h"
#include "machine/state/machine_state.h"
#include "machine/state/vga_registers.h"

constexpr int kScanLines = kDisplayedLines;
constexpr int kGraphicsImageWidth = 2 * kScreenWidth;  // each pixel two dots wide
constexpr int kTextImageWidth = 720;                   // 80 cells of 9 dots

// A 6-bit DAC component on the 8-bit scale.
constexpr uint8_t ExpandDacComponent(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }

// DAC entry `index` as 0x00RRGGBB.
inline uint32_t DacColour(const VgaState& vga, uint8_t index) {
  const auto& c = vga.dac[index];
  return uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
}
