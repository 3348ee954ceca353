/*
 * Builds the BMP by appending its parts in file order: file header, info header, colour table,
 * rows. The order of the calls is therefore the layout, and it must add up to the sizes in
 * bmp_writer.h.
 */
#include "picture/bmp_writer.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(v >> shift & 0xFF);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Picture& picture) {
  constexpr uint32_t kImageSize = Picture::kWidth * Picture::kHeight;
  constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi
  std::vector<uint8_t> out;
  out.reserve(kBmpFileSize);

  out.push_back('B');
  out.push_back('M');
  Put32(out, kBmpFileSize);
  Put32(out, 0);
  // 14 + 40 + 1024 = 1078, the bytes that come before the first pixel.
  Put32(out, kBmpPixelOffset);

  Put32(out, 40);
  Put32(out, Picture::kWidth);
  Put32(out, Picture::kHeight);  // positive: rows are stored bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, kImageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 256);
  Put32(out, 0);

  // BMP colours are stored blue first, with a fourth, reserved byte.
  for (const Rgb& c : picture.palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }

  // Rows of 320 bytes are already 4-byte aligned, so no padding.
  for (int y = Picture::kHeight - 1; y >= 0; --y) {
    const auto row = picture.pixels.begin() + y * Picture::kWidth;
    out.insert(out.end(), row, row + Picture::kWidth);
  }
  return out;
}
