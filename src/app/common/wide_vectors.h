// The scaler's and the CRT look's busiest loops with the processor's
// 256-bit vectors (AVX2),
// taken when the program finds them on the processor it runs on: x86-64
// processors without them are still about, so the program is built for the
// 128-bit ones every x86-64 has. Each loop gives the same bits as the
// scaler's own, on the leading multiple of eight pixels of a line, and says
// how many it did; the scaler does the rest.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MUD_WIDE_VECTORS 1

// Whether the wide loops are taken: where the processor has AVX2, unless
// turned off (the tests compare them with the narrow ones).
bool WideVectors();
void AllowWideVectors(bool allowed);

// `line` into `out` past the caches, from where `out` is 32-byte aligned
// (the pixels before it stored plainly); `out` must be 4-byte aligned.
size_t StreamLineWide(uint32_t* out, const uint32_t* line, size_t n);
// Each pixel of `line` three times.
int TripleWide(const uint32_t* line, int pixels, uint32_t* out);
// Each pixel of the blend a * w + b * (256 - w) (w in 1/256) three times.
int MixTripleWide(const uint32_t* a, const uint32_t* b, uint32_t w, int pixels, uint32_t* out);
// Nine outputs from every two pixels of an indexed line (`indices` in
// `colours`): the first four times, their blend a * w + b * (256 - w), the
// second four times.
int NineFromTwoWide(const uint8_t* indices, const uint32_t* colours, int pixels, uint32_t w, uint32_t* out);
// Each byte of `line` times its factor (in 1/256, at most 256), rounded: the
// CRT look's pattern laid over a row; done for the leading multiple of 32
// bytes, and how many that was.
size_t MultiplyBytesWide(uint8_t* line, const uint16_t* factor, size_t bytes);
#endif
