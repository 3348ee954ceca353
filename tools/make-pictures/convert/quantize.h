// Down to a palette of at most 256 colours.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "picture/picture.h"

struct IndexedImage {
  std::vector<Rgb> palette;     // every entry used by a pixel or asked for as fixed
  std::vector<uint8_t> pixels;  // 320x200 indices into palette
};

// Picks at most maxColours colours for the pixels, each colour of `fixed`
// among them exactly, and maps every pixel to one, dithered by `dither`
// (0 none .. 1 full). Pixels with no more distinct colours than that keep
// their colours exactly. Throws std::bad_alloc when the quantizer runs out of memory.
IndexedImage Quantize(const std::vector<Rgb>& pixels, int maxColours, std::span<const Rgb> fixed, float dither);
