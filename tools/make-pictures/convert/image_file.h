// Reading PNG, JPEG and GIF images into plain RGBA pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Four bytes a pixel (red, green, blue, alpha; alpha not premultiplied), top row first.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

enum ImageFailure {
  kUnreadable,  // no file to read
  kUnusable,    // not an image we can read, or not one we take
};

// An image that cannot be used: the kind of failure and a one-line message.
struct ImageError {
  ImageFailure kind;
  std::string message;
};

// The image in the file at `path`, told apart by its first bytes. Things worth
// knowing that do not stop the conversion (an animated GIF's other frames)
// are added to `notes`. Throws ImageError.
RgbaImage LoadImage(const std::string& path, std::vector<std::string>& notes);

// The readers, each given the whole file; `name` is for messages.
RgbaImage ReadPng(const std::vector<uint8_t>& file, const std::string& name);
RgbaImage ReadJpeg(const std::vector<uint8_t>& file, const std::string& name);
RgbaImage ReadGif(const std::vector<uint8_t>& file, const std::string& name, std::vector<std::string>& notes);

// Throws ImageError unless width x height is a size we take; then returns
// an opaque black image of that size for the reader to fill.
RgbaImage NewImage(int width, int height, const std::string& name);
