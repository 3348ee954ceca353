// What the monitor shows: the VGA state composed into an image.
#pragma once
#include <cstdint>

#include "machine/scanout/picture_format.h"
#include "machine/state/image.h"

// Composes the whole frame from `vga`; `frameNumber` (the retrace count)
// times the cursor and attribute blink.
void ScanOut(const VgaState& vga, Image& image, uint64_t frameNumber);
// The screen now, as the monitor would show it in the frame in progress.
void ScanOutNow(Image& image);
