// RGB frames to the video's 4:2:0 YUV: BT.709 coefficients, limited range,
// each chroma sample the mean of its 2x2 pixels. Faster than swscale's
// general path for this one conversion, which the whole recording waits on.
#pragma once
#include <cstdint>

#include "machine/scanout/scanout.h"

// `image` has even width and height; planes are Y, Cb, Cr with their strides.
void RgbToYuv420(const Image& image, uint8_t* const planes[3], const int strides[3]);
