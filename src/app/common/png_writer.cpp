/*
 * Encodes pixels held in memory as a complete PNG, also in memory. The two entry points prepare
 * row pointers and, for indexed pictures, a palette; Encode then drives libpng, which hands
 * finished bytes to Append and failures to OnError. Both callbacks reach the same Encoding object
 * through pointers registered with libpng, so it has to outlive the write struct. A failure
 * becomes a C++ exception only after libpng's structures are freed.
 */
#include "app/common/png_writer.h"

#include <png.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

// libpng reports errors by longjmp. Its own messages are not printed: a
// failure is the caller's to report, in one line of its own.
struct Encoding {
  std::vector<uint8_t> bytes;
  bool outOfMemory = false;
  std::string error;
};

// libpng requires that an error handler never returns, so the message is saved before the jump to
// Encode's setjmp.
void OnError(png_structp png, png_const_charp message) {
  static_cast<Encoding*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
  try {
    encoding->bytes.insert(encoding->bytes.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    // A C++ exception must not cross libpng's C frames; the flag lets Encode throw std::bad_alloc
    // again on the far side.
    encoding->outOfMemory = true;
    png_error(png, "out of memory");
  }
}

// The bytes are already in the vector. Given no flush function, libpng would use its default,
// which treats the io pointer as a FILE.
void Flush(png_structp) {}

// Everything that needs freeing is made before setjmp or owned by libpng.
std::vector<uint8_t> Encode(int width, int height, int colourType, const png_color* palette,
                            const std::vector<png_bytep>& rows) {
  Encoding encoding;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Covers both failed creations: libpng accepts a null write struct here.
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  if (!setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &encoding, Append, Flush);
    png_set_compression_level(png, 1);  // frames are many; speed matters more than size
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
  } else if (encoding.error.empty()) {
    encoding.error = "libpng failed";
  }
  png_destroy_write_struct(&png, &info);
  // Tested before the message, since png_error has filled that in too.
  if (encoding.outOfMemory) throw std::bad_alloc();
  if (!encoding.error.empty()) throw std::runtime_error("libpng: " + encoding.error);
  return std::move(encoding.bytes);
}

}  // namespace

std::vector<uint8_t> EncodePngRgb(const Image& image) {
  std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // For example, 0x00112233 becomes the bytes 11 22 33.
    uint32_t p = image.pixels[i];
    rgb[3 * i] = uint8_t(p >> 16);
    rgb[3 * i + 1] = uint8_t(p >> 8);
    rgb[3 * i + 2] = uint8_t(p);
  }
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = &rgb[size_t(y) * image.width * 3];
  return Encode(image.width, image.height, PNG_COLOR_TYPE_RGB, nullptr, rows);
}

std::vector<uint8_t> EncodePngIndexed(int width, int height, const uint8_t* pixels, const PngColours& colours) {
  png_color palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = {colours[i][0], colours[i][1], colours[i][2]};
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + size_t(y) * width);
  return Encode(width, height, PNG_COLOR_TYPE_PALETTE, palette, rows);
}
