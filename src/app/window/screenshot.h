// Screenshots: the frame scaled to 1600x1200 exactly as the recorder's
// videos are, as a PNG named after its retrace.
#pragma once
#include <cstdint>
#include <string>

#include "machine/state/image.h"

// Writes DIR/mudpinwheel-NNNNNN.png (with -2, -3, ... after it when that name
// is taken: a file that is there is never overwritten) and returns its path.
// Throws OutputFailure with the name and the reason when it cannot.
std::string WriteScreenshot(const std::string& dir, const Image& frame, uint64_t retrace);
