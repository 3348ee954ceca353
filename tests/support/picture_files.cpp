/*
 * Builds 8-bit BMP files in memory and gives a test a temporary folder to write them in. MakeBmp
 * asks its two callbacks for colours and pixels, SamplePicture supplies such callbacks, and
 * WriteFile resolves relative names against the folder that ScratchFolder has made current.
 */
#include "support/picture_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Low byte first, as BMP requires: 1078 (0x0436) is stored as 36 04.
void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v));
  Put16(s, uint16_t(v >> 16));
}

}  // namespace

std::string MakeBmp(const std::function<BmpColour(int)>& colour, const std::function<uint8_t(int, int)>& pixel) {
  std::string s = "BM";
  // File size: 14 + 40 header bytes, 256 * 4 of colour table and 320 * 200 pixels make 65078; the
  // pixels start at 1078.
  Put32(s, 65078);
  Put32(s, 0);
  Put32(s, 1078);
  Put32(s, 40);
  Put32(s, 320);
  Put32(s, 200);
  Put16(s, 1);
  Put16(s, 8);
  for (uint32_t v : {0u, 64000u, 2835u, 2835u, 256u, 0u}) Put32(s, v);
  for (int i = 0; i < 256; ++i) {
    BmpColour c = colour(i);
    s += char(c.blue);
    s += char(c.green);
    s += char(c.red);
    s += char(0);
  }
  for (int y = 199; y >= 0; --y) {
    // Rows need no padding, as 320 is already a multiple of 4.
    for (int x = 0; x < 320; ++x) s += char(pixel(x, y));
  }
  return s;
}

std::string SamplePicture(int n) {
  return MakeBmp(
      [n](int i) {
        return BmpColour{uint8_t(i), uint8_t(i * n), uint8_t(255 - i)};
      },
      [n](int x, int y) { return uint8_t((x + y * n) % 251 + 1); });
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mudtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have made the folder read-only, which would stop its entries from being removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::WriteSamplePictures() {
  for (int n = 1; n <= 3; ++n) WriteFile("datas" + std::to_string(n) + ".dat", SamplePicture(n));
}
