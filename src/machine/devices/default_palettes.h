// The DAC contents that a VGA BIOS loads at a mode set.
#pragma once
#include <array>
#include <cstdint>

using DacTable = std::array<std::array<uint8_t, 3>, 256>;

// 320x200 with 256 colours: 16 CGA colours, 16 greys, nine blocks of 24 hues
// (three intensities by three saturations), eight black.
DacTable DefaultPalette256();
// Text modes: the 64 colours of the EGA in entries 0..63, the rest black.
DacTable EgaPalette();
