/*
 * Works out the notes for pictures that are valid to write but may surprise the user. One check
 * counts pixels of a converted picture, the other reads a file's header fields at their fixed BMP
 * offsets. An empty result means there is nothing to say.
 */
#include "picture_notes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "picture/bmp_writer.h"

namespace {

// As a share of the 64000 pixels, this is 1280.
constexpr double kFewestPulsing = 0.02;

// Little-endian, so it starts from the last byte: 40 01 00 00 gives 0x140, which is 320. The
// caller makes sure that the bytes are there.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// Why the header is not that of the show's pictures, or nothing.
std::optional<std::string> HeaderProblem(const std::vector<uint8_t>& bytes) {
  // Has to come first, as the reads below use fixed offsets without a check of their own.
  if (bytes.size() < kBmpFileSize) {
    return "it is " + std::to_string(bytes.size()) + " bytes long, not " + std::to_string(kBmpFileSize);
  }
  if (bytes[0] != 'B' || bytes[1] != 'M' || Le(bytes, 14, 4) < 40) return "it is not a BMP file";
  // Read as signed, because a BMP with its top row first has a negative height, such as -200.
  const int32_t width = int32_t(Le(bytes, 18, 4)), height = int32_t(Le(bytes, 22, 4));
  if (width != Picture::kWidth || height != Picture::kHeight) {
    return "it is a BMP of " + std::to_string(width) + "x" + std::to_string(height) +
           (height < 0 ? " (top row first)" : "");
  }
  const uint32_t bits = Le(bytes, 28, 2), compression = Le(bytes, 30, 4), colours = Le(bytes, 46, 4);
  if (bits != 8) return "it is a BMP of " + std::to_string(bits) + " bits a pixel";
  if (compression != 0) return "it is a compressed BMP";
  // A colour count of 0 stands for the full 256 at 8 bits a pixel.
  if (Le(bytes, 10, 4) != kBmpPixelOffset || Le(bytes, 14, 4) != 40 || (colours != 0 && colours != 256)) {
    return "its colour table or pixels are not where the show reads them";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PulseColourNote(const Picture& picture, const std::string& image) {
  const double share = double(std::count(picture.pixels.begin(), picture.pixels.end(), 0)) / picture.pixels.size();
  if (share >= kFewestPulsing) return std::nullopt;
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.1f%%", share * 100);
  return "colour 0 of " + image + ", which pulses red, covers only " + percent +
         " of the picture, so the pulse scene will look unchanged: --pulse-colour RRGGBB picks a colour that "
         "covers more";
}

std::optional<std::string> PictureFileNote(const std::string& path) {
  // Read again, so a file alone: a pipe's bytes went to the show.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  // Reading stops at the size of a full picture file, so bytes beyond that are neither read nor
  // reported.
  std::vector<uint8_t> bytes;
  char byte;
  while (bytes.size() < kBmpFileSize && file.get(byte)) bytes.push_back(uint8_t(byte));
  const std::optional<std::string> problem = HeaderProblem(bytes);
  if (!problem) return std::nullopt;
  return path + " is not a 320x200 BMP with 8 bits a pixel (" + *problem +
         "): shown as the show reads it, its colours from byte 54 and its pixels from byte 1078";
}
