// Through libpng's simplified interface, which writes to memory.
#include "png_encode.h"

#include <png.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

// The caller sets the size and format; the version must be set before libpng is called. A first
// call only measures, the second writes.
std::vector<uint8_t> Encode(png_image& png, const void* pixels, const void* colourMap) {
  png.version = PNG_IMAGE_VERSION;
  png_alloc_size_t size = 0;
  // This is a macro that takes the address itself, hence `png` here and `&png` below. The row
  // stride of 0 means rows without gaps.
  if (!png_image_write_get_memory_size(png, size, 0, pixels, 0, colourMap)) {
    throw std::runtime_error(std::string("libpng cannot encode: ") + png.message);
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, colourMap)) {
    throw std::runtime_error(std::string("libpng cannot encode: ") + png.message);
  }
  // The second call puts the number of bytes written into `size`.
  out.resize(size);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePngIndexed(const Picture& picture) {
  png_image png{};
  png.width = Picture::kWidth;
  png.height = Picture::kHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 256;
  // Three bytes an entry, red first, as the RGB colour map format demands.
  uint8_t colours[256 * 3];
  for (int i = 0; i < 256; ++i) {
    colours[3 * i] = picture.palette[i].r;
    colours[3 * i + 1] = picture.palette[i].g;
    colours[3 * i + 2] = picture.palette[i].b;
  }
  return Encode(png, picture.pixels.data(), colours);
}

// `pixels` must hold width times height entries, as libpng reads that many.
std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[3 * i] = uint8_t(pixels[i] >> 16);
    rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
    rgb[3 * i + 2] = uint8_t(pixels[i]);
  }
  png_image png{};
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGB;
  return Encode(png, rgb.data(), nullptr);
}
