#include "app/common/scale_frame.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kOne = 1 << 16;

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

// a * w + b * (1 - w) for each 8-bit channel, with w in 1/256 (from the
// taps' 1/65536): a blend of two lines, the smooth stage's usual case.
// Red and blue share one product, 16 bits apart: no sum reaches 2^16.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = ((a & 0xFF00FF) * w + (b & 0xFF00FF) * v + 0x800080) >> 8 & 0xFF00FF;
  const uint32_t g = ((a & 0xFF00) * w + (b & 0xFF00) * v + 0x8000) >> 8 & 0xFF00;
  return rb | g;
}

// A whole line of Mix; eight channels at a time where the processor has
// SSE2 (every x86-64), with the same result.
void MixLines(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, size_t n) {
  size_t x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
  const __m128i wa = _mm_set1_epi16(int16_t(w)), wb = _mm_set1_epi16(int16_t(256 - w));
  auto mix = [&](__m128i a16, __m128i b16) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, wa), _mm_mullo_epi16(b16, wb)), round);
    return _mm_srli_epi16(sum, 8);  // at most 255 * 256 + 128: no 16-bit overflow
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    const __m128i low = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
    // The unused top byte of each pixel is zero in both and stays zero.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < n; ++x) out[x] = Mix(a[x], b[x], w);
}

}  // namespace

uint32_t MixWeight(uint32_t weight) { return (weight + 128) >> 8; }

FrameScaler::Axis ScaleAxis(int size, int outSize) {
  // Source pixel s is repeated `repeat` times into an intermediate of n pixels,
  // at least as many as the outputs; output o covers [o * n, (o + 1) * n) and
  // intermediate j covers [j * outSize, (j + 1) * outSize), in units of
  // 1 / (n * outSize).
  const int repeat = std::max(1, (outSize + size - 1) / size);
  const uint64_t n = uint64_t(size) * repeat;
  FrameScaler::Axis axis;
  axis.exact = n == uint64_t(outSize);
  axis.pairs = true;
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
    axis.pairs = axis.pairs && axis.taps.size() - axis.first.back() <= 2;
  }
  axis.first.push_back(axis.taps.size());
  return axis;
}

void FrameScaler::Prepare(const Image& source) {
  if (source.width == sourceWidth_ && source.height == sourceHeight_ && source.dotsPerPixel == step_) return;
  sourceWidth_ = source.width;
  sourceHeight_ = source.height;
  step_ = source.dotsPerPixel;
  columns_ = ScaleAxis(source.PixelWidth(), width_);
  rows_ = ScaleAxis(source.height, height_);
  mixes_.clear();
  edges_.clear();
  if (columns_.exact || !columns_.pairs) return;
  for (int x = 0; x < width_; ++x) {
    const Tap* tap = &columns_.taps[columns_.first[x]];
    const bool two = columns_.first[x + 1] - columns_.first[x] == 2;
    const ColumnMix mix{uint32_t(x), uint32_t(tap[0].source * step_),
                        uint32_t((two ? tap[1].source : tap[0].source) * step_), MixWeight(tap[0].weight)};
    mixes_.push_back(mix);
    if (two && mix.weight < 256) edges_.push_back(mix);
  }
}

void FrameScaler::ResampleLine(const uint32_t* line, uint32_t* out) const {
  const size_t step = size_t(step_);
  if (columns_.exact) {
    // Whole blocks: each source pixel repeated width_ / pixels times.
    const int pixels = sourceWidth_ / step_, repeat = width_ / pixels;
    for (int s = 0; s < pixels; ++s, out += repeat) std::fill_n(out, repeat, line[size_t(s) * step]);
    return;
  }
  if (!mixes_.empty()) {
    // Most outputs lie inside one source pixel's block: a copy; the few that
    // straddle two blocks are blended after.
    for (int x = 0; x < width_; ++x) out[x] = line[mixes_[x].a];
    for (const ColumnMix& edge : edges_) out[edge.x] = Mix(line[edge.a], line[edge.b], edge.weight);
    return;
  }
  for (int x = 0; x < width_; ++x) {
    out[x] = Blend(&columns_.taps[columns_.first[x]], &columns_.taps[columns_.first[x + 1]], line, step);
  }
}

void FrameScaler::Scale(const Image& source, Image& out) {
  out.width = width_;
  out.height = height_;
  out.dotsPerPixel = 1;
  out.pixels.resize(size_t(width_) * height_);
  Scale(source, out.pixels.data(), size_t(width_));
}

void FrameScaler::Scale(const Image& source, uint32_t* out, size_t pitch) {
  if (source.PixelWidth() <= 0 || source.height <= 0) {  // nothing to scale: black
    for (int y = 0; y < height_; ++y) std::fill_n(out + y * pitch, width_, 0u);
    return;
  }
  Prepare(source);
  const size_t w = size_t(width_);
  const size_t sourceLine = size_t(source.width);
  if (rows_.exact) {
    // Rows repeat: resample each source line once, copy it for its repeats.
    for (int y = 0; y < height_; ++y) {
      uint32_t* row = out + y * pitch;
      if (y > 0 && rows_.taps[y].source == rows_.taps[y - 1].source) {
        std::memcpy(row, row - pitch, w * sizeof(uint32_t));
      } else {
        ResampleLine(&source.pixels[size_t(rows_.taps[y].source) * sourceLine], row);
      }
    }
    return;
  }
  // Scan lines often come in runs of equal ones (a row drawn twice, or
  // stretched): a run is resampled once and its lines share the result.
  lines_.resize(size_t(source.height) * w);
  resampled_.resize(size_t(source.height));
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* line = &source.pixels[size_t(y) * sourceLine];
    if (y > 0 && std::memcmp(line, line - sourceLine, sourceLine * sizeof(uint32_t)) == 0) {
      resampled_[y] = resampled_[y - 1];
    } else {
      resampled_[y] = &lines_[y * w];
      ResampleLine(line, &lines_[y * w]);
    }
  }
  sums_.resize(3 * w);
  for (int y = 0; y < height_; ++y) {
    const Tap* tap = &rows_.taps[rows_.first[y]];
    const Tap* end = &rows_.taps[rows_.first[y + 1]];
    uint32_t* row = out + y * pitch;
    if (end - tap == 1) {
      std::memcpy(row, resampled_[tap->source], w * sizeof(uint32_t));
    } else if (end - tap == 2) {
      MixLines(resampled_[tap[0].source], resampled_[tap[1].source], MixWeight(tap[0].weight), row, w);
    } else {
      BlendLines(tap, end, row);
    }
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
    const uint32_t* __restrict line = resampled_[tap->source];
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
