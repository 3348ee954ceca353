#include "app/scale_frame.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kOne = 1 << 16;

// Graphics-mode images have two identical dots for each pixel.
int DotsPerPixel(const Image& image) { return image.width == kGraphicsImageWidth ? 2 : 1; }

uint32_t Blend(const FrameScaler::Tap* tap, const FrameScaler::Tap* end, const uint32_t* line, size_t step) {
  if (end - tap == 1) return line[size_t(tap->source) * step];  // most outputs when enlarging
  uint32_t r = kOne / 2, g = kOne / 2, b = kOne / 2;
  for (; tap != end; ++tap) {
    uint32_t p = line[size_t(tap->source) * step];
    r += tap->weight * (p >> 16 & 0xFF);
    g += tap->weight * (p >> 8 & 0xFF);
    b += tap->weight * (p & 0xFF);
  }
  return (r >> 16) << 16 | (g >> 16) << 8 | b >> 16;
}

}  // namespace

FrameScaler::Axis ScaleAxis(int size, int outSize) {
  // Source pixel s is repeated `repeat` times into an intermediate of n pixels;
  // output o covers [o * n, (o + 1) * n) and intermediate j covers
  // [j * outSize, (j + 1) * outSize), in units of 1 / (n * outSize).
  const int repeat = std::max(1, outSize / size);
  const uint64_t n = uint64_t(size) * repeat;
  FrameScaler::Axis axis;
  axis.exact = n == uint64_t(outSize);
  for (uint64_t o = 0; o < uint64_t(outSize); ++o) {
    axis.first.push_back(axis.taps.size());
    const uint64_t begin = o * n, end = begin + n;
    uint32_t total = 0;
    size_t heaviest = axis.taps.size();
    for (uint64_t j = begin / outSize; j * outSize < end; ++j) {
      const uint64_t overlap = std::min(end, (j + 1) * outSize) - std::max(begin, j * outSize);
      const int source = int(j / repeat);
      if (axis.taps.size() == axis.first.back() || axis.taps.back().source != source) {
        axis.taps.push_back({source, 0});
      }
      axis.taps.back().weight += uint32_t(overlap * kOne / n);
      total += uint32_t(overlap * kOne / n);
      if (axis.taps.back().weight > axis.taps[heaviest].weight) heaviest = axis.taps.size() - 1;
    }
    axis.taps[heaviest].weight += kOne - total;  // rounding: weights sum to exactly one
  }
  axis.first.push_back(axis.taps.size());
  return axis;
}

void FrameScaler::Prepare(const Image& source) {
  if (source.width == sourceWidth_ && source.height == sourceHeight_) return;
  sourceWidth_ = source.width;
  sourceHeight_ = source.height;
  columns_ = ScaleAxis(source.width / DotsPerPixel(source), width_);
  rows_ = ScaleAxis(source.height, height_);
}

void FrameScaler::ResampleLine(const uint32_t* line, uint32_t* out) const {
  const size_t step = sourceWidth_ == kGraphicsImageWidth ? 2 : 1;
  if (columns_.exact) {
    for (int x = 0; x < width_; ++x) out[x] = line[size_t(columns_.taps[x].source) * step];
    return;
  }
  for (int x = 0; x < width_; ++x) {
    out[x] = Blend(&columns_.taps[columns_.first[x]], &columns_.taps[columns_.first[x + 1]], line, step);
  }
}

void FrameScaler::Scale(const Image& source, Image& out) {
  Prepare(source);
  out.width = width_;
  out.height = height_;
  out.pixels.resize(size_t(width_) * height_);
  const size_t w = size_t(width_);
  if (rows_.exact) {
    // Rows repeat: resample each source line once, copy it for its repeats.
    for (int y = 0; y < height_; ++y) {
      uint32_t* row = &out.pixels[y * w];
      if (y > 0 && rows_.taps[y].source == rows_.taps[y - 1].source) {
        std::memcpy(row, row - w, w * sizeof(uint32_t));
      } else {
        ResampleLine(&source.pixels[size_t(rows_.taps[y].source) * source.width], row);
      }
    }
    return;
  }
  lines_.resize(size_t(source.height) * w);
  sums_.resize(3 * w);
  for (int y = 0; y < source.height; ++y) ResampleLine(&source.pixels[size_t(y) * source.width], &lines_[y * w]);
  for (int y = 0; y < height_; ++y) {
    BlendLines(&rows_.taps[rows_.first[y]], &rows_.taps[rows_.first[y + 1]], &out.pixels[y * w]);
  }
}

// Whole lines at a time, so that the loops over x vectorize (`omp simd`, see CMakeLists.txt).
void FrameScaler::BlendLines(const Tap* tap, const Tap* end, uint32_t* out) {
  const size_t w = size_t(width_);
  uint32_t* __restrict r = sums_.data();
  uint32_t* __restrict g = r + w;
  uint32_t* __restrict b = g + w;
#pragma omp simd
  for (size_t x = 0; x < 3 * w; ++x) r[x] = kOne / 2;  // r, g and b: one half, for rounding
  for (; tap != end; ++tap) {
    const uint32_t* __restrict line = &lines_[size_t(tap->source) * w];
    const uint32_t weight = tap->weight;
#pragma omp simd
    for (size_t x = 0; x < w; ++x) {
      r[x] += weight * (line[x] >> 16 & 0xFF);
      g[x] += weight * (line[x] >> 8 & 0xFF);
      b[x] += weight * (line[x] & 0xFF);
    }
  }
#pragma omp simd
  for (size_t x = 0; x < w; ++x) out[x] = (r[x] >> 16) << 16 | (g[x] >> 16) << 8 | b[x] >> 16;
}
