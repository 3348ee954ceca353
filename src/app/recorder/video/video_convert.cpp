#include "app/recorder/video/video_convert.h"

#include <cstddef>

namespace {

// BT.709 limited range in 1/65536: Y = 16 + 219/255 (0.2126 R + 0.7152 G + 0.0722 B), and so on;
// each row of the chroma sums to 0, so greys have Cb = Cr = 128 exactly.
constexpr int32_t kYr = 11966, kYg = 40254, kYb = 4064;
constexpr int32_t kUr = -6596, kUg = -22188, kUb = 28784;
constexpr int32_t kVr = 28784, kVg = -26145, kVb = -2639;

constexpr int32_t R(uint32_t p) { return int32_t(p >> 16 & 0xFF); }
constexpr int32_t G(uint32_t p) { return int32_t(p >> 8 & 0xFF); }
constexpr int32_t B(uint32_t p) { return int32_t(p & 0xFF); }

constexpr uint8_t Luma(uint32_t p) {
  return uint8_t((kYr * R(p) + kYg * G(p) + kYb * B(p) + (16 << 16) + (1 << 15)) >> 16);
}

// On x86 each row function comes in an AVX2 version too, picked at start-up
// by the CPU it runs on; elsewhere in the one the compiler's target allows.
#if defined(__x86_64__) || defined(__i386__)
#define VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VECTOR_CLONES
#endif

// The loops are vectorized (`omp simd`, see CMakeLists.txt); restrict tells
// the compiler that the byte stores do not change the pixels.
VECTOR_CLONES void LumaRow(const uint32_t* __restrict in, uint8_t* __restrict out, int w) {
#pragma omp simd
  for (int x = 0; x < w; ++x) out[x] = Luma(in[x]);
}

VECTOR_CLONES void ChromaRow(const uint32_t* __restrict top, const uint32_t* __restrict bottom, uint8_t* __restrict cb,
                             uint8_t* __restrict cr, int n) {
#pragma omp simd
  for (int x = 0; x < n; ++x) {
    const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
    const int32_t r = R(a) + R(b) + R(c) + R(d), g = G(a) + G(b) + G(c) + G(d), bl = B(a) + B(b) + B(c) + B(d);
    // Sums of four: a quarter of each coefficient, so shift by 18.
    cb[x] = uint8_t((kUr * r + kUg * g + kUb * bl + (128 << 18) + (1 << 17)) >> 18);
    cr[x] = uint8_t((kVr * r + kVg * g + kVb * bl + (128 << 18) + (1 << 17)) >> 18);
  }
}

}  // namespace

void RgbToYuv420(const Image& image, uint8_t* const planes[3], const int strides[3]) {
  const int w = image.width;
  for (int y = 0; y < image.height; y += 2) {
    const uint32_t* top = &image.pixels[size_t(y) * w];
    LumaRow(top, planes[0] + ptrdiff_t(y) * strides[0], w);
    LumaRow(top + w, planes[0] + ptrdiff_t(y + 1) * strides[0], w);
    ChromaRow(top, top + w, planes[1] + ptrdiff_t(y / 2) * strides[1], planes[2] + ptrdiff_t(y / 2) * strides[2],
              w / 2);
  }
}
