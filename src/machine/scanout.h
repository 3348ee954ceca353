// What the monitor shows: the VGA state composed into an image.
#pragma once
#include <cstdint>

#include "clock.h"
#include "image.h"

constexpr int kScanLines = kDisplayedLines;
constexpr int kGraphicsImageWidth = 640;  // 320 pixels, each two dots wide
constexpr int kTextImageWidth = 720;      // 80 cells of 9 dots

// A 6-bit DAC component on the 8-bit scale.
constexpr uint8_t ExpandDacComponent(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }

// Composes the whole frame from the current state; `frameNumber` (the retrace
// count) times the cursor and attribute blink.
void ScanOut(Image& image, uint64_t frameNumber);
