#include "app/common/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "app/common/output_files.h"

namespace {

// libpng reports errors by longjmp; everything that needs freeing is made
// before setjmp or owned by libpng.
bool WritePng(const std::string& path, int width, int height, int colourType, const png_color* palette,
              const std::vector<png_bytep>& rows) {
  std::FILE* file = OpenOutputStream(path);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // survives libpng's longjmp
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);  // frames are many; speed matters more than size
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool WritePngRgb(const std::string& path, const Image& image) {
  std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    uint32_t p = image.pixels[i];
    rgb[3 * i] = uint8_t(p >> 16);
    rgb[3 * i + 1] = uint8_t(p >> 8);
    rgb[3 * i + 2] = uint8_t(p);
  }
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = &rgb[size_t(y) * image.width * 3];
  return WritePng(path, image.width, image.height, PNG_COLOR_TYPE_RGB, nullptr, rows);
}

bool WritePngIndexed(const std::string& path, int width, int height, const uint8_t* pixels,
                     const std::array<std::array<uint8_t, 3>, 256>& palette) {
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {ExpandDacComponent(palette[i][0]), ExpandDacComponent(palette[i][1]),
                  ExpandDacComponent(palette[i][2])};
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + size_t(y) * width);
  return WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, colours, rows);
}
