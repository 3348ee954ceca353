// The window's icon, the pinwheel of the desktop entry, kept in the program.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kWindowIconSize = 64;

// kWindowIconSize × kWindowIconSize pixels, 0xAARRGGBB with straight alpha,
// rows from the top (SDL_PIXELFORMAT_ARGB8888). Empty if it cannot be decoded.
std::vector<uint32_t> WindowIconPixels();
