#include "app/common/scale_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/common/wide_vectors.h"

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

#if defined(__SSE2__)
// Mix of four pixels of each of two vectors at once, with the same bits as Mix.
class VectorMix {
 public:
  explicit VectorMix(uint32_t w) : wa_(_mm_set1_epi16(int16_t(w))), wb_(_mm_set1_epi16(int16_t(256 - w))) {}
  __m128i operator()(__m128i a, __m128i b) const {
    const __m128i zero = _mm_setzero_si128();
    // The unused top byte of each pixel is zero in both and stays zero.
    return _mm_packus_epi16(Channels(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                            Channels(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
  }

 private:
  // Eight 16-bit channels: at most 255 * 256 + 128 before the shift, no overflow.
  __m128i Channels(__m128i a16, __m128i b16) const {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, wa_), _mm_mullo_epi16(b16, wb_)),
                                      _mm_set1_epi16(128));
    return _mm_srli_epi16(sum, 8);
  }
  __m128i wa_, wb_;
};
#endif

// Output rows are written once and read next by someone else (the X
// server, an encoder). A large picture's are stored past the caches
// (SSE2's streaming stores, when `streamed`), so that writing them neither
// reads their memory in first nor pushes out the widened lines they are
// made from; a small one's stay in the caches, where its reader finds them.
// The first pixels up to 16-byte alignment are plain stores.
#if defined(__SSE2__)
size_t UnalignedPixels(const uint32_t* out, size_t n) {
  return std::min(n, (16 - reinterpret_cast<uintptr_t>(out) % 16) % 16 / sizeof(uint32_t));
}
#endif

void StoreLine(uint32_t* out, const uint32_t* line, size_t n, [[maybe_unused]] bool streamed) {
  size_t x = 0;
#if MUD_WIDE_VECTORS
  if (streamed && reinterpret_cast<uintptr_t>(out) % sizeof(uint32_t) == 0 && WideVectors()) {
    x = StreamLineWide(out, line, n);
  }
#endif
#if defined(__SSE2__)
  if (streamed && reinterpret_cast<uintptr_t>(out) % sizeof(uint32_t) == 0) {
    for (const size_t head = UnalignedPixels(out, n); x < head; ++x) out[x] = line[x];
    for (; x + 4 <= n; x += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)));
    }
  }
#endif
  std::memcpy(out + x, line + x, (n - x) * sizeof(uint32_t));
}

// A whole line of Mix; eight channels at a time where the processor has
// SSE2 (every x86-64), with the same result.
void MixLines(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, size_t n,
              [[maybe_unused]] bool streamed) {
  size_t x = 0;
#if defined(__SSE2__)
  for (const size_t head = UnalignedPixels(out, n); x < head; ++x) out[x] = Mix(a[x], b[x], w);
  const VectorMix mix(w);
  for (; x + 4 <= n; x += 4) {
    const __m128i m = mix(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
    if (streamed) _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), m);
    else _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), m);
  }
#endif
  for (; x < n; ++x) out[x] = Mix(a[x], b[x], w);
}

// The streaming stores done before anyone reads the rows.
void Fence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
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

bool FrameScaler::Prepare(const Image& source) {
  if (source.width == sourceWidth_ && source.height == sourceHeight_ && source.dotsPerPixel == step_) return false;
  sourceWidth_ = source.width;
  sourceHeight_ = source.height;
  step_ = source.dotsPerPixel;
  columns_ = ScaleAxis(source.PixelWidth(), width_);
  rows_ = ScaleAxis(source.height, height_);
  mixes_.clear();
  edges_.clear();
  std::fill_n(fourFromThree_, 4, 0u);
  nineFromTwo_ = 0;
  triplePairs_ = columns_.exact && step_ == 2 && width_ == 3 * source.PixelWidth();
  if (columns_.exact || !columns_.pairs) return true;
  for (int x = 0; x < width_; ++x) {
    const Tap* tap = &columns_.taps[columns_.first[x]];
    const bool two = columns_.first[x + 1] - columns_.first[x] == 2;
    const ColumnMix mix{uint32_t(x), uint32_t(tap[0].source * step_),
                        uint32_t((two ? tap[1].source : tap[0].source) * step_), MixWeight(tap[0].weight)};
    mixes_.push_back(mix);
    if (two && mix.weight < 256) edges_.push_back(mix);
  }
  FindBlocks();
  FindFourFromThree();
  FindNineFromTwo();
  return true;
}

void FrameScaler::FindNineFromTwo() {
  const int pixels = sourceWidth_ / step_;
  if (pixels % 2 != 0 || width_ != pixels / 2 * 9) return;
  const uint32_t weight = mixes_[4].weight;
  if (weight == 0 || weight >= 256) return;
  for (int x = 0; x < width_; ++x) {
    const ColumnMix& m = mixes_[size_t(x)];
    const uint32_t first = uint32_t(x / 9 * 2), lane = uint32_t(x % 9), step = uint32_t(step_);
    const uint32_t a = (first + (lane >= 5)) * step, b = lane == 4 ? (first + 1) * step : a;
    if (m.a != a || m.b != b || m.weight != (lane == 4 ? weight : 256)) return;
  }
  nineFromTwo_ = weight;
}

void FrameScaler::FindFourFromThree() {
  const int pixels = sourceWidth_ / step_;
  if (step_ != 1 || width_ % 4 != 0 || pixels != width_ / 4 * 3) return;
  static constexpr uint32_t kA[4] = {0, 0, 1, 2}, kB[4] = {0, 1, 2, 2};
  for (int x = 0; x < width_; ++x) {
    const ColumnMix& m = mixes_[size_t(x)];
    const uint32_t base = uint32_t(x / 4 * 3), lane = uint32_t(x % 4);
    if (m.a != base + kA[lane] || m.b != base + kB[lane] || m.weight != mixes_[lane].weight) return;
  }
  for (int lane = 0; lane < 4; ++lane) fourFromThree_[lane] = mixes_[size_t(lane)].weight;
}

// Where each source pixel's outputs begin, when every pixel has at least
// three and no more than kBlockSpan (enlarging, at least 3 times).
void FrameScaler::FindBlocks() {
  blocks_.clear();
  const int pixels = sourceWidth_ / step_;
  if (width_ < 3 * pixels) return;
  for (int x = 0; x < width_; ++x) {
    const uint32_t pixel = mixes_[size_t(x)].a / uint32_t(step_);
    if (pixel == blocks_.size()) blocks_.push_back(x);
  }
  bool fits = int(blocks_.size()) == pixels;
  for (size_t p = 0; fits && p < blocks_.size(); ++p) {
    const int next = p + 1 < blocks_.size() ? blocks_[p + 1] : width_;
    fits = next - blocks_[p] <= kBlockSpan;
  }
  if (!fits) blocks_.clear();
}

namespace {

// Each of `pixels` source pixels (`step` dots apart) `kRepeat` times: a
// fixed count, so that the compiler unrolls it.
template <int kRepeat>
void RepeatPixels(const uint32_t* line, size_t step, int pixels, uint32_t* out) {
  for (int s = 0; s < pixels; ++s, out += kRepeat) {
    const uint32_t p = line[size_t(s) * step];
    for (int i = 0; i < kRepeat; ++i) out[i] = p;
  }
}

// The window's usual case: pixels two dots wide, each tripled. Where the
// processor has SSE2, four pixels (two vectors of dots) become three
// vectors, stored past the caches when `streamed` and aligned.
void TriplePairs(const uint32_t* line, int pixels, uint32_t* out, bool streamed = false) {
  int s = 0;
#if defined(__SSE2__)
  streamed = streamed && reinterpret_cast<uintptr_t>(out) % 16 == 0;
  auto store = [streamed](uint32_t* at, __m128i v) {
    if (streamed) _mm_stream_si128(reinterpret_cast<__m128i*>(at), v);
    else _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
  };
  for (; s + 4 <= pixels; s += 4, line += 8, out += 12) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));      // p0 p0 p1 p1
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 4));  // p2 p2 p3 p3
    const __m128i middle = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(1, 0, 3, 2)));  // p1 p1 p2 p2
    store(out, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 0, 0)));
    store(out + 4, middle);
    store(out + 8, _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 2, 2, 0)));
  }
#else
  (void)streamed;
#endif
  RepeatPixels<3>(line, 2, pixels - s, out);
}

// A line's pixels as the fused paths read them: two dots each (DotPairs),
// or colour indices in their line's colours (IndexedPixels). Four() gives
// pixels s to s + 3 in one vector, where the processor has SSE2.
struct DotPairs {
  const uint32_t* dots;
  uint32_t operator()(int s) const { return dots[2 * s]; }
#if defined(__SSE2__)
  __m128i Four(int s) const {  // p0 p0 p1 p1 p2 p2 p3 p3 to p0 p1 p2 p3
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dots + 2 * s))),
                                           _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dots + 2 * s + 4))),
                                           _MM_SHUFFLE(2, 0, 2, 0)));
  }
#endif
};

// A line of pixels one dot each: the colours of an indexed line, looked up.
struct ColourLine {
  const uint32_t* pixels;
  uint32_t operator()(int s) const { return pixels[s]; }
#if defined(__SSE2__)
  __m128i Four(int s) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + s)); }
#endif
};

struct IndexedPixels {
  const uint8_t* indices;
  const uint32_t* colours;
  uint32_t operator()(int s) const { return colours[indices[s]]; }
#if defined(__SSE2__)
  __m128i Four(int s) const {
    return _mm_set_epi32(int((*this)(s + 3)), int((*this)(s + 2)), int((*this)(s + 1)), int((*this)(s)));
  }
#endif
  static IndexedPixels Of(const Image& image, int line) { return {image.IndexLine(line), image.ColoursOf(line)}; }
};

#if defined(__SSE2__)
template <bool kStreamed>
inline void Store(uint32_t* out, __m128i v) {
  if constexpr (kStreamed) _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
  else _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
}

// Four pixels m0 m1 m2 m3, each three times, as three vectors at `out`.
template <bool kStreamed>
inline void StoreTripled(__m128i m, uint32_t* out) {
  Store<kStreamed>(out, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 0, 0)));
  Store<kStreamed>(out + 4, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 2, 1, 1)));
  Store<kStreamed>(out + 8, _mm_shuffle_epi32(m, _MM_SHUFFLE(3, 3, 3, 2)));
}

// Groups of four pixels from `four` (pixel s to a vector of s..s+3),
// tripled into `out`, stored past the caches when `streamed` and aligned;
// how many pixels that was.
template <typename Four>
int TripleFours(Four four, int pixels, uint32_t* out, bool streamed) {
  int s = 0;
  if (streamed && reinterpret_cast<uintptr_t>(out) % 16 == 0) {
    for (; s + 4 <= pixels; s += 4) StoreTripled<true>(four(s), out + 3 * s);
  } else {
    for (; s + 4 <= pixels; s += 4) StoreTripled<false>(four(s), out + 3 * s);
  }
  return s;
}
#endif

// A line's pixels each tripled: as TriplePairs, from a line of one dot a pixel.
template <typename Pixels>
void Triple(Pixels line, int pixels, uint32_t* out, bool streamed = false) {
  int s = 0;
#if defined(__SSE2__)
  s = TripleFours([&](int at) { return line.Four(at); }, pixels, out, streamed);
#else
  (void)streamed;
#endif
  for (; s < pixels; ++s) std::fill_n(out + 3 * s, 3, line(s));
}

// Two lines blended and tripled: as blending the two tripled lines, where
// each output is the blend of one pixel of each, with a third of the
// blends. Where the processor has SSE2, four pixels of each line become
// three vectors, stored past the caches when `streamed` and aligned.
template <typename Pixels>
void MixTriple(Pixels a, Pixels b, uint32_t w, int pixels, uint32_t* out, bool streamed) {
  int s = 0;
#if defined(__SSE2__)
  const VectorMix mix(w);
  s = TripleFours([&](int at) { return mix(a.Four(at), b.Four(at)); }, pixels, out, streamed);
#else
  (void)streamed;
#endif
  for (; s < pixels; ++s) std::fill_n(out + 3 * s, 3, Mix(a(s), b(s), w));
}

// Triple and MixTriple of looked-up colours, on 256-bit vectors where the
// processor has them and the row is not streamed.
void TripleColours(const uint32_t* colours, int pixels, uint32_t* out, bool streamed) {
  int done = 0;
#if MUD_WIDE_VECTORS
  if (!streamed && WideVectors()) done = TripleWide(colours, pixels, out);
#endif
  Triple(ColourLine{colours + done}, pixels - done, out + 3 * done, streamed);
}

void MixTripleColours(const uint32_t* a, const uint32_t* b, uint32_t w, int pixels, uint32_t* out, bool streamed) {
  int done = 0;
#if MUD_WIDE_VECTORS
  if (!streamed && WideVectors()) done = MixTripleWide(a, b, w, pixels, out);
#endif
  MixTriple(ColourLine{a + done}, ColourLine{b + done}, w, pixels - done, out + 3 * done, streamed);
}

// Pixels `step` dots apart.
struct SteppedDots {
  const uint32_t* dots;
  size_t step;
  uint32_t operator()(int s) const { return dots[size_t(s) * step]; }
};

// Nine outputs from every two pixels: the first four
// times, their blend with weight `w` (in 1/256), the second four times; 320
// pixels to 1440, the window's fullscreen picture on a 1080-line screen.
// Where the processor has SSE2, the blends of four pairs are made at once.
template <typename Pixels>
void NineFromTwo(Pixels line, int pixels, uint32_t w, uint32_t* out) {
  int s = 0;
#if defined(__SSE2__)
  const VectorMix mix(w);
  for (; s + 8 <= pixels; s += 8, out += 36) {
    uint32_t p[8];
    for (int k = 0; k < 8; ++k) p[k] = line(s + k);
    alignas(16) uint32_t blends[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(blends),
                    mix(_mm_set_epi32(int(p[6]), int(p[4]), int(p[2]), int(p[0])),
                        _mm_set_epi32(int(p[7]), int(p[5]), int(p[3]), int(p[1]))));
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 9 * k), _mm_set1_epi32(int(p[2 * k])));
      out[9 * k + 4] = blends[k];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 9 * k + 5), _mm_set1_epi32(int(p[2 * k + 1])));
    }
  }
#endif
  for (; s + 2 <= pixels; s += 2, out += 9) {
    const uint32_t p0 = line(s), p1 = line(s + 1);
    std::fill_n(out, 4, p0);
    out[4] = Mix(p0, p1, w);
    std::fill_n(out + 5, 4, p1);
  }
}

// Two lines widened by NineFromTwo, blended with weight `w`: as MixLines,
// but each group of nine outputs takes three blends (its first pixel's, the
// middle's and its second pixel's), made at once where the processor has
// SSE2, out of the four outputs from the group's third on.
void MixNines(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, size_t n) {
#if defined(__SSE2__)
  const VectorMix mix(w);
  for (size_t x = 0; x + 9 <= n; x += 9) {
    // p0 p0 mid p1 of each line, blended.
    const __m128i m = mix(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x + 2)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x + 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi32(m, _MM_SHUFFLE(0, 0, 0, 0)));
    out[x + 4] = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(m, _MM_SHUFFLE(2, 2, 2, 2))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 5), _mm_shuffle_epi32(m, _MM_SHUFFLE(3, 3, 3, 3)));
  }
#else
  MixLines(a, b, w, out, n, false);
#endif
}

// Four outputs from every three pixels: p0, p0 * w1 + p1 * (1 - w1),
// p1 * w2 + p2 * (1 - w2), p2 (the weights `w`, in 1/256; 256 for the
// whole pixels). Where the processor has SSE2 one group is one vector, of
// the same bits as Mix.
void FourFromThree(const uint32_t* line, int pixels, const uint32_t* w, uint32_t* out) {
  int s = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
  // The weights of each 16-bit channel: low half pixels 0 and 1, high half 2 and 3.
  auto weights = [](uint32_t first, uint32_t second) {
    return _mm_set_epi16(0, int16_t(second), int16_t(second), int16_t(second), 0, int16_t(first), int16_t(first),
                         int16_t(first));
  };
  const __m128i wa0 = weights(w[0], w[1]), wa1 = weights(w[2], w[3]);
  const __m128i wb0 = weights(256 - w[0], 256 - w[1]), wb1 = weights(256 - w[2], 256 - w[3]);
  auto mix = [&](__m128i a16, __m128i b16, __m128i wa, __m128i wb) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, wa), _mm_mullo_epi16(b16, wb)), round), 8);
  };
  // A group reads a fourth pixel past its three: the last group is left to the plain loop.
  for (; s + 4 <= pixels; s += 3, line += 3, out += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));  // p0 p1 p2 p3
    const __m128i a = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 1, 0, 0));             // p0 p0 p1 p2
    const __m128i b = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 0));             // p0 p1 p2 p2
    const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wa0, wb0);
    const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wa1, wb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
  }
#endif
  auto blend = [](uint32_t a, uint32_t b, uint32_t weight) { return weight == 256 ? a : Mix(a, b, weight); };
  for (; s + 3 <= pixels; s += 3, line += 3, out += 4) {
    out[0] = blend(line[0], line[0], w[0]);
    out[1] = blend(line[0], line[1], w[1]);
    out[2] = blend(line[1], line[2], w[2]);
    out[3] = blend(line[2], line[2], w[3]);
  }
}

}  // namespace

void FrameScaler::ResampleLine(const uint32_t* line, uint32_t* out) const {
  const size_t step = size_t(step_);
  if (columns_.exact) {
    // Whole blocks: each source pixel repeated width_ / pixels times.
    const int pixels = sourceWidth_ / step_, repeat = width_ / pixels;
    if (triplePairs_) return TriplePairs(line, pixels, out);
    switch (repeat) {
      case 1: return RepeatPixels<1>(line, step, pixels, out);
      case 2: return RepeatPixels<2>(line, step, pixels, out);
      case 3: return RepeatPixels<3>(line, step, pixels, out);
      case 4: return RepeatPixels<4>(line, step, pixels, out);
      case 5: return RepeatPixels<5>(line, step, pixels, out);
      case 6: return RepeatPixels<6>(line, step, pixels, out);
      default:
        for (int s = 0; s < pixels; ++s, out += repeat) std::fill_n(out, repeat, line[size_t(s) * step]);
        return;
    }
  }
  if (fourFromThree_[0] != 0) return FourFromThree(line, sourceWidth_, fourFromThree_, out);
  if (nineFromTwo_ != 0) return NineFromTwo(SteppedDots{line, step}, sourceWidth_ / step_, nineFromTwo_, out);
  if (!mixes_.empty()) {
    // Most outputs lie inside one source pixel's block: a copy; the few that
    // straddle two blocks are blended after. Enlarging, each pixel is stored
    // over its whole block and a little past it, two vectors at a time, the
    // next pixel's block overwriting the rest (the slots have room past
    // their end for the last).
#if defined(__SSE2__)
    static_assert(kBlockSpan == 8);
    for (size_t p = 0; p < blocks_.size(); ++p) {
      const __m128i pixel = _mm_set1_epi32(int(line[p * step]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + blocks_[p]), pixel);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + blocks_[p] + 4), pixel);
    }
    if (blocks_.empty())
#endif
      for (int x = 0; x < width_; ++x) out[x] = line[mixes_[x].a];
    for (const ColumnMix& edge : edges_) out[edge.x] = Mix(line[edge.a], line[edge.b], edge.weight);
    return;
  }
  for (int x = 0; x < width_; ++x) {
    out[x] = Blend(&columns_.taps[columns_.first[x]], &columns_.taps[columns_.first[x + 1]], line, step);
  }
}

void FrameScaler::Widen(const Image& source, int line, uint32_t* out) {
  if (!source.Indexed()) return ResampleLine(&source.pixels[size_t(line) * size_t(source.width)], out);
  // The fused paths look the colours up as they widen; the others widen the dots.
  if (triplePairs_) return Triple(IndexedPixels::Of(source, line), source.PixelWidth(), out);
  if (nineFromTwo_ != 0) {
    const IndexedPixels pixels = IndexedPixels::Of(source, line);
    int done = 0;
#if MUD_WIDE_VECTORS
    if (WideVectors()) done = NineFromTwoWide(pixels.indices, pixels.colours, source.PixelWidth(), nineFromTwo_, out);
#endif
    return NineFromTwo(IndexedPixels{pixels.indices + done, pixels.colours}, source.PixelWidth() - done, nineFromTwo_,
                       out + done / 2 * 9);
  }
  dots_.resize(size_t(source.width));
  ResampleLine(RgbLine(source, line, dots_.data()), out);
}

void FrameScaler::Scale(const Image& source, Image& out) {
  out.width = width_;
  out.height = height_;
  out.dotsPerPixel = 1;
  out.pixels.resize(size_t(width_) * height_);
  Scale(source, out.pixels.data(), size_t(width_));
}

void FrameScaler::Scale(const Image& source, uint32_t* out, size_t pitch) {
  Prepare(source);
  Draw(source, nullptr, out, pitch);
}

void FrameScaler::ScaleChanges(const Image& source, const std::vector<uint8_t>& changed, uint32_t* out,
                               size_t pitch) {
  const bool fresh = Prepare(source);
  Draw(source, fresh || changed.size() != size_t(source.height) ? nullptr : changed.data(), out, pitch);
}

void FrameScaler::MarkWritten(int row) {
  if (!written_.empty() && written_.back().end == row) {
    ++written_.back().end;
  } else {
    written_.push_back({row, row + 1});
  }
}

void FrameScaler::FindRuns(const Image& source, const uint8_t* changed) {
  const size_t lines = size_t(source.height), sourceLine = size_t(source.width);
  dirty_.resize(lines);
  head_.resize(lines);
  for (size_t y = 0; y < lines; ++y) {
    dirty_[y] = !changed || changed[y];
    // Two unchanged lines are as equal as they were; the machine marks the
    // lines it drew as the one above; other frames are compared.
    const bool known = y > 0 && !dirty_[y] && !dirty_[y - 1];
    const bool same =
        y > 0 && (known                     ? head_[y] != int(y)
                  : !source.repeats.empty() ? source.Repeats(int(y))
                  : source.Indexed()        ? false
                                            : std::memcmp(&source.pixels[y * sourceLine], &source.pixels[(y - 1) * sourceLine],
                                                          sourceLine * sizeof(uint32_t)) == 0);
    head_[y] = same ? head_[y - 1] : int(y);
  }
}

void FrameScaler::Draw(const Image& source, const uint8_t* changed, uint32_t* out, size_t pitch) {
  written_.clear();
  if (source.PixelWidth() <= 0 || source.height <= 0) {  // nothing to scale: black
    for (int y = 0; y < height_; ++y) std::fill_n(out + y * pitch, width_, 0u);
    if (height_ > 0) written_.push_back({0, height_});
    return;
  }
  FindRuns(source, changed);
  const size_t w = size_t(width_);
  const size_t sourceLine = size_t(source.width);
  const size_t slot = w + kBlockSpan;  // room for the last block's stores
  slots_.resize(kKept * slot);
  kept_.fill({-1, nullptr});
  if (rows_.exact) {
    // Rows repeat: each run of equal source lines widened once, and stored
    // for each of its rows.
    for (int y = 0; y < height_; ++y) {
      const int line = rows_.taps[y].source;
      if (!dirty_[size_t(line)]) continue;
      if (kept_[0].head != head_[size_t(line)]) {
        kept_[0] = {head_[size_t(line)], slots_.data()};
        Widen(source, kept_[0].head, slots_.data());
      }
      StoreLine(out + y * pitch, slots_.data(), w, streamed_);
      MarkWritten(y);
    }
    Fence();
    return;
  }
  // Each run of equal source lines (a row drawn twice, or stretched) is
  // widened once, into a slot, when an output row first needs it. The taps
  // move down monotonically, so the last few widened lines are all that is
  // kept, and the one highest up gives way (never one the row at hand takes:
  // it has at most three lines, and the others kept lie above them).
  auto find = [&](int line) -> const uint32_t* {
    const int head = head_[size_t(line)];
    for (const Kept& k : kept_) {
      if (k.head == head) return k.pixels;
    }
    return nullptr;
  };
  auto widen = [&](int line) -> const uint32_t* {
    const int head = head_[size_t(line)];
    size_t victim = 0;
    for (size_t k = 1; k < kept_.size(); ++k) {
      if (kept_[k].head < kept_[victim].head) victim = k;
    }
    uint32_t* pixels = &slots_[victim * slot];
    Widen(source, head, pixels);
    kept_[victim] = {head, pixels};
    return pixels;
  };
  auto widened = [&](int line) {
    const uint32_t* p = find(line);
    return p ? p : widen(line);
  };
  // An indexed line's colours, looked up once for all the rows it shows
  // in; the lines of the last two runs are kept, as the rows take at most two.
  const size_t pixelWidth = size_t(source.PixelWidth());
  colourLines_.resize(2 * pixelWidth);
  int colouredHead[2] = {-1, -1};
  auto coloured = [&](int line) -> const uint32_t* {
    const int head = head_[size_t(line)];
    for (int k = 0; k < 2; ++k) {
      if (colouredHead[k] == head) return &colourLines_[size_t(k) * pixelWidth];
    }
    const int k = colouredHead[0] < colouredHead[1] ? 0 : 1;
    colouredHead[k] = head;
    uint32_t* pixels = &colourLines_[size_t(k) * pixelWidth];
    IndexedLinePixels(source, head, pixels);
    return pixels;
  };
  sums_.resize(3 * w);
  if (nineFromTwo_ != 0) blended_.resize(w);
  const uint32_t* lines[kKept];
  const bool indexed = source.Indexed();
  const int pixels = int(pixelWidth);
  for (int y = 0; y < height_; ++y) {
    const Tap* tap = &rows_.taps[rows_.first[y]];
    const Tap* end = &rows_.taps[rows_.first[y + 1]];
    if (std::none_of(tap, end, [&](const Tap& t) { return dirty_[size_t(t.source)] != 0; })) continue;
    uint32_t* row = out + y * pitch;
    const bool alone = end - tap == 1 || (end - tap == 2 && head_[size_t(tap[0].source)] == head_[size_t(tap[1].source)]);
    if (alone && triplePairs_ && indexed) {  // tripled straight into the row: as quick as a copy of a widened line
      TripleColours(coloured(tap[0].source), pixels, row, streamed_);
    } else if (alone && triplePairs_) {
      TriplePairs(&source.pixels[size_t(tap[0].source) * sourceLine], pixels, row, streamed_);
    } else if (alone) {  // one line, or two equal ones: a copy
      StoreLine(row, widened(tap[0].source), w, streamed_);
    } else if (end - tap == 2 && triplePairs_ && indexed) {
      const uint32_t* a = coloured(tap[0].source);
      MixTripleColours(a, coloured(tap[1].source), MixWeight(tap[0].weight), pixels, row, streamed_);
    } else if (end - tap == 2 && triplePairs_) {
      MixTriple(DotPairs{&source.pixels[size_t(tap[0].source) * sourceLine]},
                DotPairs{&source.pixels[size_t(tap[1].source) * sourceLine]}, MixWeight(tap[0].weight), pixels, row, streamed_);
    } else if (end - tap == 2 && nineFromTwo_ != 0) {  // blended a third as often, then stored as a copy
      const uint32_t* a = widened(tap[0].source);
      MixNines(a, widened(tap[1].source), MixWeight(tap[0].weight), blended_.data(), w);
      StoreLine(row, blended_.data(), w, streamed_);
    } else if (end - tap == 2) {
      const uint32_t* a = widened(tap[0].source);
      MixLines(a, widened(tap[1].source), MixWeight(tap[0].weight), row, w, streamed_);
    } else {
      for (const Tap* t = tap; t < end; ++t) lines[t - tap] = widened(t->source);
      BlendLines(tap, end, lines, row);
    }
    MarkWritten(y);
  }
  Fence();
}

// Whole lines at a time, so that the loops over x vectorize (`omp simd`, see CMakeLists.txt).
void FrameScaler::BlendLines(const Tap* tap, const Tap* end, const uint32_t* const* lines, uint32_t* out) {
  const size_t w = size_t(width_);
  uint32_t* __restrict r = sums_.data();
  uint32_t* __restrict g = r + w;
  uint32_t* __restrict b = g + w;
#pragma omp simd
  for (size_t x = 0; x < 3 * w; ++x) r[x] = kOne / 2;  // r, g and b: one half, for rounding
  for (; tap != end; ++tap) {
    const uint32_t* __restrict line = *lines++;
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
