// The display adapter operations the scenes share.
#pragma once
#include <array>
#include <cstdint>

#include "machine/state/current_machine.h"

// 256 entries of red, green, blue (0..63 each), entry k at bytes 3k..3k+2.
using Palette = std::array<uint8_t, 768>;

// The video memory of the 320x200 256-colour mode at segment A000h: pixel
// (x, y) at offset y * 320 + x.
using GraphicsMemory = std::array<uint8_t, kGraphicsMemorySize>;
inline GraphicsMemory& VideoMemory() { return CurrentState().vga.graphics; }

// Returns at the start of a vertical retrace, never twice in one: waits while
// a retrace is in progress, then until the next one begins.
void WaitForRetrace();
// The whole palette to the DAC in one run from entry `start`: palette entry k
// lands on DAC entry (start + k) mod 256.
void UploadRotatedPalette(uint8_t start, const Palette& palette);
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
