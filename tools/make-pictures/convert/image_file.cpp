/*
 * Reads a whole image file into memory and hands it to the reader its first bytes call for,
 * whatever the file's name ends in. Limits apply at two points: on the bytes while they are read,
 * and on the pixel count in NewImage, before the pixels are allocated. Failures to get at the file
 * are kUnreadable, while content or sizes not taken are kUnusable.
 */
#include "convert/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// 536,870,912 bytes.
constexpr uintmax_t kMaxFileSize = 512u << 20;
constexpr int64_t kMaxPixels = 64'000'000;

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  // The length is compared first, so a file shorter than the signature is no match and nothing is
  // read past its end.
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  // Looked at first, so that a named pipe or a device is refused, not read.
  std::error_code error;
  // Follows symbolic links, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(path, error);
  if (error) throw ImageError{kUnreadable, "cannot read " + path + ": " + error.message()};
  if (!std::filesystem::is_regular_file(status)) throw ImageError{kUnreadable, path + " is not a file"};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw ImageError{kUnreadable, "cannot read " + path + ": " + std::strerror(errno)};
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // Checked before each piece is added and on the bytes really read, so a file that grows
    // meanwhile is still stopped at the limit.
    if (bytes.size() + n > kMaxFileSize) throw ImageError{kUnusable, path + " is too large (over 512 MB)"};
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  // fread gives 0 both at the end and on failure, and only ferror tells them apart.
  if (std::ferror(file.get())) throw ImageError{kUnreadable, "cannot read " + path + ": " + std::strerror(errno)};
  return bytes;
}

}  // namespace

RgbaImage NewImage(int width, int height, const std::string& name) {
  if (width <= 0 || height <= 0) throw ImageError{kUnusable, name + " has no pixels"};
  // Multiplied in 64 bits, since two int sides can overflow an int. At the limit the pixels below
  // take 256 million bytes.
  if (int64_t(width) * height > kMaxPixels) {
    throw ImageError{kUnusable, name + " is too large (" + std::to_string(width) + "x" + std::to_string(height) +
                                    "; at most 64 million pixels)"};
  }
  RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

RgbaImage LoadImage(const std::string& path, std::vector<std::string>& notes) {
  const std::vector<uint8_t> file = ReadWholeFile(path);
  // None of these signatures contains a zero byte, so turning the literal into a string_view keeps
  // its full length.
  if (StartsWith(file, "\x89PNG\r\n\x1a\n")) return ReadPng(file, path);
  if (StartsWith(file, "\xff\xd8\xff")) return ReadJpeg(file, path);
  if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a")) return ReadGif(file, path, notes);
  throw ImageError{kUnusable, path + " is not a PNG, JPEG or GIF image"};
}
