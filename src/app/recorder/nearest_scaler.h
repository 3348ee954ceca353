// Frames scaled by whole pixels: each output pixel is the frame's pixel
// under its centre, so the output has the frame's own colours and no
// others. For GIF, whose frames hold at most 256 colours each; the smooth
// scaler's blends would need many more.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/state/image.h"

class NearestScaler {
 public:
  NearestScaler(int width, int height) : width_(width), height_(height) {}

  // Scales a frame into memory of the scaler's size, `pitch` pixels a row.
  void Scale(const Image& source, uint32_t* out, size_t pitch);

 private:
  int width_, height_;
  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<int> columns_, rows_;  // the source dot and line of each output column and row
};
