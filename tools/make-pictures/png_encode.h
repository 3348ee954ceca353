// PNG files made in memory, to be written whole.
#pragma once
#include <cstdint>
#include <vector>

#include "picture/picture.h"

// An 8-bit indexed PNG with the picture's 256 colours.
std::vector<uint8_t> EncodePngIndexed(const Picture& picture);
// A 24-bit PNG of 0x00RRGGBB pixels, top row first.
std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint32_t>& pixels);
