#include "app/common/wide_vectors.h"

#if MUD_WIDE_VECTORS
#include <immintrin.h>

#include <algorithm>

namespace {

bool wideVectorsAllowed = true;

// Eight pixels, each three times, as three vectors at `out`.
__attribute__((target("avx2"))) inline void StoreTripledEight(__m256i m, uint32_t* out) {
  const __m256i first = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
  const __m256i second = _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
  const __m256i third = _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(m, first));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permutevar8x32_epi32(m, second));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permutevar8x32_epi32(m, third));
}

// Sixteen 16-bit channels a * w + b * (256 - w), rounded: at most
// 255 * 256 + 128 before the shift, no overflow.
__attribute__((target("avx2"))) inline __m256i MixedChannels(__m256i a16, __m256i b16, __m256i wa, __m256i wb) {
  const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a16, wa), _mm256_mullo_epi16(b16, wb)),
                                       _mm256_set1_epi16(128));
  return _mm256_srli_epi16(sum, 8);
}

}  // namespace

bool WideVectors() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported && wideVectorsAllowed;
}

void AllowWideVectors(bool allowed) { wideVectorsAllowed = allowed; }

__attribute__((target("avx2"))) size_t StreamLineWide(uint32_t* out, const uint32_t* line, size_t n) {
  size_t x = std::min(n, (32 - reinterpret_cast<uintptr_t>(out) % 32) % 32 / sizeof(uint32_t));
  std::copy_n(line, x, out);
  for (; x + 8 <= n; x += 8) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + x)));
  }
  return x;
}

__attribute__((target("avx2"))) int TripleWide(const uint32_t* line, int pixels, uint32_t* out) {
  int s = 0;
  for (; s + 8 <= pixels; s += 8) {
    StoreTripledEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + s)), out + 3 * s);
  }
  return s;
}

__attribute__((target("avx2"))) int MixTripleWide(const uint32_t* a, const uint32_t* b, uint32_t w, int pixels,
                                                  uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wa = _mm256_set1_epi16(int16_t(w)), wb = _mm256_set1_epi16(int16_t(256 - w));
  int s = 0;
  for (; s + 8 <= pixels; s += 8) {
    const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s));
    const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s));
    // Unpacking and packing keep to each 128-bit half alike: the pixels stay in order.
    const __m256i low = MixedChannels(_mm256_unpacklo_epi8(pa, zero), _mm256_unpacklo_epi8(pb, zero), wa, wb);
    const __m256i high = MixedChannels(_mm256_unpackhi_epi8(pa, zero), _mm256_unpackhi_epi8(pb, zero), wa, wb);
    StoreTripledEight(_mm256_packus_epi16(low, high), out + 3 * s);
  }
  return s;
}
#endif
