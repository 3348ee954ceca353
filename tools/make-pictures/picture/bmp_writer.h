#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/picture.h"

inline constexpr size_t kBmpPixelOffset = 14 + 40 + 256 * 4;
inline constexpr size_t kBmpFileSize = kBmpPixelOffset + Picture::kWidth * Picture::kHeight;

// Encodes the picture as an uncompressed 8-bit bottom-up Windows BMP.
std::vector<uint8_t> EncodeBmp(const Picture& picture);
