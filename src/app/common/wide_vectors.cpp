/*
 * Does the bulk of a line in 256-bit vectors and returns how far it got, leaving the tail to the
 * caller. The loops are compiled for AVX2 whatever the rest of the program is built for, so
 * WideVectors must have returned true before one is called, or the processor may meet instructions
 * it lacks. Blending and multiplying widen bytes to 16 bits, round, and pack them back.
 */
#include "app/common/wide_vectors.h"

#if MUD_WIDE_VECTORS
#include <immintrin.h>

#include <algorithm>

namespace {

bool wideVectorsAllowed = true;

// Eight pixels, each three times, as three vectors at `out`.
__attribute__((target("avx2"))) inline void StoreTripledEight(__m256i m, uint32_t* out) {
  // The lane numbers run 0 0 0 1 1 1 up to 7 7 7, cut after every eight: pixel 2 is split between
  // the first two vectors and pixel 5 between the last two.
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
  // With w = 64, channels 100 and 200 give 6400 + 38400 + 128 = 44928, and 175 after the shift.
  // Sums pass 32767, so the shift must be the logical one: an arithmetic shift would take them for
  // negative numbers.
  const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a16, wa), _mm256_mullo_epi16(b16, wb)),
                                       _mm256_set1_epi16(128));
  return _mm256_srli_epi16(sum, 8);
}

// Sixteen bytes times their factors (in 1/256, at most 256), rounded: at
// most 255 * 256 + 128 before the shift, each in 16 bits.
__attribute__((target("avx2"))) inline __m256i TimesFactors(__m128i bytes, const uint16_t* factor) {
  // A factor of 256 leaves a byte as it was: 200 * 256 + 128 shifts back to 200.
  const __m256i product =
      _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bytes), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(factor)));
  return _mm256_srli_epi16(_mm256_add_epi16(product, _mm256_set1_epi16(128)), 8);
}

}  // namespace

bool WideVectors() {
  // The processor is asked once, but the flag is read at each call, so AllowWideVectors takes
  // effect at once and can't turn the loops on where AVX2 is absent.
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported && wideVectorsAllowed;
}

void AllowWideVectors(bool allowed) { wideVectorsAllowed = allowed; }

__attribute__((target("avx2"))) size_t StreamLineWide(uint32_t* out, const uint32_t* line, size_t n) {
  // Pixels up to the next 32-byte boundary, which the streaming store requires: an address 20 past
  // one needs 12 bytes, so 3 pixels. The outer remainder makes it 0 rather than 8 when `out` is
  // already aligned, and the minimum keeps a short line within its length.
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
  // Stops before a partial vector: of 20 pixels 16 are done, filling 48 outputs, and the caller
  // goes on from pixel 16.
  for (; s + 8 <= pixels; s += 8) {
    StoreTripledEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + s)), out + 3 * s);
  }
  return s;
}

__attribute__((target("avx2"))) int MixTripleWide(const uint32_t* a, const uint32_t* b, uint32_t w, int pixels,
                                                  uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  // `w` has to lie in 0 to 256, so that both weights are non-negative and add up to 256, which
  // keeps the sums within 16 bits.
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

__attribute__((target("avx2"))) int NineFromTwoWide(const uint8_t* indices, const uint32_t* colours, int pixels,
                                                    uint32_t w, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wa = _mm256_set1_epi16(int16_t(w)), wb = _mm256_set1_epi16(int16_t(256 - w));
  // Eight pixels make 36 outputs: four vectors of eight, each the pixels
  // where these say and one blend (from the vector of blends, in lanes 4 to
  // 7), and the last pixel four times.
  const __m256i pick[4] = {_mm256_setr_epi32(0, 0, 0, 0, 0, 1, 1, 1), _mm256_setr_epi32(1, 2, 2, 2, 2, 0, 3, 3),
                           _mm256_setr_epi32(3, 3, 4, 4, 4, 4, 0, 5), _mm256_setr_epi32(5, 5, 5, 6, 6, 6, 6, 0)};
  // Puts the four blends in lanes 4 to 7, one for each output vector. The masks 0x10, 0x20, 0x40
  // and 0x80 below take one lane each, which lands them at outputs 4, 13, 22 and 31, the middle of
  // each nine. The zeros in `pick` at those lanes are placeholders that the blend covers.
  const __m256i blendsHigh = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3);
  int s = 0;
  // Eight pixels are four whole pairs, so what is left for the caller starts on the first pixel of
  // a pair.
  for (; s + 8 <= pixels; s += 8, indices += 8, out += 36) {
    uint32_t p[8];
    for (int k = 0; k < 8; ++k) p[k] = colours[indices[k]];
    const __m256i pixels8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // The first pixels of the four pairs here and the second ones below, lane by lane, so one
    // blend mixes 0 with 1, 2 with 3 and so on. The upper halves are unused.
    const __m256i first = _mm256_setr_epi32(int(p[0]), int(p[2]), int(p[4]), int(p[6]), 0, 0, 0, 0);
    const __m256i second = _mm256_setr_epi32(int(p[1]), int(p[3]), int(p[5]), int(p[7]), 0, 0, 0, 0);
    const __m256i low = MixedChannels(_mm256_unpacklo_epi8(first, zero), _mm256_unpacklo_epi8(second, zero), wa, wb);
    const __m256i high = MixedChannels(_mm256_unpackhi_epi8(first, zero), _mm256_unpackhi_epi8(second, zero), wa, wb);
    const __m256i blends = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), blendsHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(pixels8, pick[0]), blends, 0x10));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8),
                        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(pixels8, pick[1]), blends, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(pixels8, pick[2]), blends, 0x40));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 24),
                        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(pixels8, pick[3]), blends, 0x80));
    // Outputs 32 to 35, stored as a half vector so that nothing is written past the 36.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_set1_epi32(int(p[7])));
  }
  return s;
}
// Works in place, with one factor for each byte rather than each pixel, so `factor` must hold at
// least as many entries as the bytes processed.
__attribute__((target("avx2"))) size_t MultiplyBytesWide(uint8_t* line, const uint16_t* factor, size_t bytes) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i low = TimesFactors(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)), factor + i);
    const __m256i high = TimesFactors(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 16)), factor + i + 16);
    // Packing keeps to each 128-bit half: the bytes come back in order after the permute.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + i),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0)));
  }
  // Up to 31 bytes remain, still unmultiplied.
  return i;
}
#endif
