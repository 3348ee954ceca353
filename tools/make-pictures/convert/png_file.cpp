// PNG images through libpng's simplified interface, which turns every kind
// (palette, grey, 16-bit, with or without transparency) into 8-bit RGBA.
#include <png.h>

#include "convert/image_file.h"

RgbaImage ReadPng(const std::vector<uint8_t>& file, const std::string& name) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  auto fail = [&] {
    const std::string message = name + ": not a readable PNG image (" + png.message + ")";
    png_image_free(&png);
    return ImageError{kUnusable, message};
  };
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) throw fail();
  RgbaImage image;
  try {
    image = NewImage(int(png.width), int(png.height), name);
  } catch (...) {
    png_image_free(&png);
    throw;
  }
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) throw fail();
  return image;
}
