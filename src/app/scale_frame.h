// Frames at another 4:3 size, as the window shows them: each pixel repeated
// the largest whole number of times that fits on each axis, then
// area-averaged to the final size. A 320x200 frame goes to 1600x1200 as
// exact 5x6 blocks; text mode's 720x400 dots are blended only where the
// whole-number blocks do not fit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/scanout.h"

class FrameScaler {
 public:
  FrameScaler(int width, int height) : width_(width), height_(height) {}

  // Scales a ScanOut image into `out`.
  void Scale(const Image& source, Image& out);

  // One output pixel: the source pixels it covers and their weights in 1/65536.
  struct Tap {
    int source;
    uint32_t weight;
  };
  struct Axis {
    std::vector<Tap> taps;
    std::vector<size_t> first;  // first[o]..first[o + 1]: output o's taps
    bool exact = false;         // every output is one whole source pixel
  };

 private:
  void Prepare(const Image& source);
  void ResampleLine(const uint32_t* line, uint32_t* out) const;
  void BlendLines(const Tap* tap, const Tap* end, uint32_t* out);

  int width_, height_;
  int sourceWidth_ = 0, sourceHeight_ = 0, step_ = 1;  // step_: dots a source pixel
  Axis columns_, rows_;
  // When rows blend: the horizontally resampled source lines, and sums of
  // red, green and blue for one output row.
  std::vector<uint32_t> lines_, sums_;
};

// The axis map from `size` source pixels to `outSize` outputs (exposed for tests).
FrameScaler::Axis ScaleAxis(int size, int outSize);
