// Running make-pictures from tests, and the image and picture files they use.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture.h"

// A picture's size, as the tests write it.
inline constexpr int kW = Picture::kWidth, kH = Picture::kHeight;

// A fresh, empty directory for the running test, in a folder of this run's
// own; calling it again empties it.
std::filesystem::path TestDir();

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

struct ToolResult {
  int status = -1;
  std::string out, err;
};
// Runs make-pictures with these arguments in `dir`, after the shell commands
// in `prefix` (such as a ulimit), with its output and errors kept, or its
// output sent where `output` says (">/dev/full").
ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& dir,
                   const std::string& prefix = "", const std::string& output = "");

// A picture file's colour table and pixels (top row first), read by position
// as the show reads it; missing bytes count as 26.
Picture ReadPictureFile(const std::filesystem::path& path);

struct RgbaPixel {
  uint8_t r, g, b, a;
};
struct TestImage {
  int width = 0, height = 0;
  std::vector<RgbaPixel> pixels;  // top row first
  RgbaPixel& At(int x, int y) { return pixels[size_t(y) * width + x]; }
};
TestImage NewTestImage(int width, int height);

void WritePng(const std::filesystem::path& path, const TestImage& image);
void WriteJpeg(const std::filesystem::path& path, const TestImage& image);
// Frames of at most 256 colours each, all the size of the first; a colour
// with alpha 0 in a frame is that frame's transparent colour.
void WriteGif(const std::filesystem::path& path, const std::vector<TestImage>& frames);

// An 8-bit colour channel as the DAC holds it: its top 6 bits.
inline int Dac(uint8_t channel) { return channel / 4; }

// A PNG file as 8-bit RGB; the size goes to width and height.
std::vector<uint8_t> ReadPngRgb(const std::filesystem::path& path, int& width, int& height);
