#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

// A 320x200 picture of palette indices, top row first.
struct Picture {
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;

  std::array<Rgb, 256> palette{};
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight);

  uint8_t& At(int x, int y) { return pixels[y * kWidth + x]; }
  uint8_t At(int x, int y) const { return pixels[y * kWidth + x]; }
};
