// What the monitor shows: the VGA state composed into an image.
#pragma once
#include <cstdint>

#include "frame_timing.h"
#include "image.h"
#include "vga_registers.h"

struct VgaState;

constexpr int kScanLines = kDisplayedLines;
constexpr int kGraphicsImageWidth = 2 * kScreenWidth;  // each pixel two dots wide
constexpr int kTextImageWidth = 720;                   // 80 cells of 9 dots

// A 6-bit DAC component on the 8-bit scale.
constexpr uint8_t ExpandDacComponent(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }

// Composes the whole frame from `vga`; `frameNumber` (the retrace count)
// times the cursor and attribute blink.
void ScanOut(const VgaState& vga, Image& image, uint64_t frameNumber);
// The screen now, as the monitor would show it in the frame in progress.
void ScanOutNow(Image& image);
