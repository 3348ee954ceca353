// PNG files of every program, made in memory through libpng: the recorder's
// frames and screens, the window's screenshots, make-pictures' --to-png.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "machine/state/image.h"

using PngColours = std::array<std::array<uint8_t, 3>, 256>;  // R, G, B on the 8-bit scale

// A 24-bit PNG of the image's 0x00RRGGBB pixels. Throws std::bad_alloc.
std::vector<uint8_t> EncodePngRgb(const Image& image);
// An 8-bit indexed PNG of `pixels` (top row first) with 256 colours. Throws
// std::bad_alloc.
std::vector<uint8_t> EncodePngIndexed(int width, int height, const uint8_t* pixels, const PngColours& colours);
