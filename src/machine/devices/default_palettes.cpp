#include "machine/devices/default_palettes.h"

namespace {

constexpr uint8_t kCga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                 {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Each hue block runs blue, magenta, red, yellow, green, cyan and back, in
// five levels from the block's low to its high component value.
constexpr uint8_t kBlockLevels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// Level of one component at step h (0..23) of the hue circle: rising, high, falling, low.
uint8_t HueLevel(int h, int rampStart) {
  int s = ((h - rampStart) % 24 + 24) % 24;
  if (s < 4) return uint8_t(s);        // rising 0..3
  if (s < 12) return 4;                // high
  if (s < 16) return uint8_t(16 - s);  // falling 4..1
  return 0;
}

}  // namespace

DacTable DefaultPalette256() {
  DacTable dac{};
  for (int i = 0; i < 16; ++i) dac[i] = {kCga[i][0], kCga[i][1], kCga[i][2]};
  for (int i = 0; i < 16; ++i) dac[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  for (int block = 0; block < 9; ++block) {
    for (int h = 0; h < 24; ++h) {
      // Red rises over steps 0..4 (blue to magenta), green over 8..12, blue falls over 4..8.
      const uint8_t* level = kBlockLevels[block];
      dac[32 + block * 24 + h] = {level[HueLevel(h, 0)], level[HueLevel(h, 8)], level[HueLevel(h, 16)]};
    }
  }
  return dac;
}

DacTable EgaPalette() {
  DacTable dac{};
  for (int i = 0; i < 64; ++i) {
    auto component = [i](int primary, int secondary) {
      return uint8_t(42 * ((i >> primary) & 1) + 21 * ((i >> secondary) & 1));
    };
    dac[i] = {component(2, 5), component(1, 4), component(0, 3)};
  }
  return dac;
}
