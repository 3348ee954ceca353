// The one PNG encoder: what it writes decodes to what it was given.
#include "app/common/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// The PNG decoded by libpng as 8-bit RGB.
std::vector<uint8_t> DecodeRgb(const std::vector<uint8_t>& png, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Both failure returns leave width and height as the caller set them. The callers start from 0
  // and check the size or dimensions with ASSERT before indexing, so a failed decode ends the test
  // there.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without padding, so pixel i starts at byte 3 * i.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = int(image.width);
  height = int(image.height);
  return rgb;
}

TEST(PngWriter, RgbKeepsEveryPixel) {
  Image image{5, 3, 1, {}, {}, 0};
  // From i = 9 the value passes 24 bits: 9 gives 0x01180683, of which the low three bytes, 18 06
  // 83, are expected back as red, green and blue.
  for (uint32_t i = 0; i < 15; ++i) image.pixels.push_back(i * 0x0F1D2B + (i << 20));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = DecodeRgb(EncodePngRgb(image), width, height);
  ASSERT_EQ(width, 5);
  ASSERT_EQ(height, 3);
  ASSERT_EQ(rgb.size(), 45u);
  for (size_t i = 0; i < 15; ++i) {
    const uint32_t p = image.pixels[i];
    EXPECT_EQ((std::vector<int>{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}),
              (std::vector<int>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}))
        << "pixel " << i;
  }
}

TEST(PngWriter, IndexedKeepsThePaletteAndEveryIndex) {
  PngColours colours;
  for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  const int width = 16, height = 16;
  std::vector<uint8_t> pixels(width * height);
  // 37 is odd, so the 256 products modulo 256 are all different and each palette entry is used
  // exactly once.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37);
  const std::vector<uint8_t> png = EncodePngIndexed(width, height, pixels.data(), colours);
  ASSERT_GT(png.size(), 26u);
  // Offset 25 follows the 8-byte signature, the chunk's length and type (8), width and height (8)
  // and the bit depth (1).
  EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE) << "the header's colour type";
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = DecodeRgb(png, w, h);
  ASSERT_EQ(rgb.size(), size_t(3 * width * height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto& c = colours[pixels[i]];
    EXPECT_EQ((std::vector<int>{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}), (std::vector<int>{c[0], c[1], c[2]}))
        << "pixel " << i;
  }
}

}  // namespace
