// PNG files of frames and of video memory.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "machine/scanout.h"

// Each writes the whole file or returns false (a partial file is removed).
bool WritePngRgb(const std::string& path, const Image& image);
bool WritePngIndexed(const std::string& path, int width, int height, const uint8_t* pixels,
                     const std::array<std::array<uint8_t, 3>, 256>& palette);
