/*
 * Decodes the embedded PNG through libpng's simplified API and repacks its RGBA bytes into one
 * word per pixel; on failure the vector is empty and the window opens without setting an icon.
 */
#include "app/window/window_icon.h"

#include <png.h>

#include <cstddef>

// The icon's PNG file, embedded at build time (see CMakeLists.txt).
extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

std::vector<uint32_t> WindowIconPixels() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A wrong size stops here, before any pixels are decoded.
  if (image.width != kWindowIconSize || image.height != kWindowIconSize ||
      !png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint32_t> pixels(size_t(kWindowIconSize) * kWindowIconSize);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Bytes 10 20 30 FF become 0xFF102030.
    pixels[i] = uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
  }
  return pixels;
}
