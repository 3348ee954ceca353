// Frames at another 4:3 size, as the window, the screenshots and the videos
// show them: each pixel repeated the smallest whole number of times that
// covers the output on each axis (the sharp stage), then area-averaged down
// to the final size (the smooth stage). A 320x200 frame goes to 1600x1200 as
// exact 5x6 blocks; elsewhere only the edges between blocks are blended.
// Both stages are separable, with the weights of every output row and
// column computed once per size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/scanout/scanout.h"

class FrameScaler {
 public:
  FrameScaler(int width, int height) : width_(width), height_(height) {}

  // Scales a frame into `out`.
  void Scale(const Image& source, Image& out);
  // The same into memory of the scaler's size, `pitch` pixels a row.
  void Scale(const Image& source, uint32_t* out, size_t pitch);

  // One output pixel: the source pixels it covers and their weights in 1/65536.
  struct Tap {
    int source;
    uint32_t weight;
  };
  struct Axis {
    std::vector<Tap> taps;
    std::vector<size_t> first;  // first[o]..first[o + 1]: output o's taps
    bool exact = false;         // every output is one whole source pixel
    bool pairs = false;         // no output has more than two taps
  };

 private:
  void Prepare(const Image& source);
  void ResampleLine(const uint32_t* line, uint32_t* out) const;
  void BlendLines(const Tap* tap, const Tap* end, uint32_t* out);

  int width_, height_;
  int sourceWidth_ = 0, sourceHeight_ = 0, step_ = 1;  // step_: dots a source pixel
  Axis columns_, rows_;
  // Columns as two-dot blends (when no output covers more): the output, the
  // dot offsets and the first one's weight in 1/256; edges_ holds those that
  // blend at all.
  struct ColumnMix {
    uint32_t x, a, b, weight;
  };
  std::vector<ColumnMix> mixes_, edges_;
  // When rows blend: the horizontally resampled source lines, where each
  // source line's is, and sums of red, green and blue for one output row.
  std::vector<uint32_t> lines_, sums_;
  std::vector<const uint32_t*> resampled_;
};

// A tap's weight, in 1/65536, as the two-tap blends take it: in 1/256.
uint32_t MixWeight(uint32_t weight);

// The axis map from `size` source pixels to `outSize` outputs (exposed for tests).
FrameScaler::Axis ScaleAxis(int size, int outSize);
