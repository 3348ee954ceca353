/*
 * Sets the middle of each edge and the centre from the corners, then recurses into the four
 * quarters. The corners are read as they stand, so they seed the cloud. The recursion order fixes
 * which pixel gets which random number.
 */
#include "effects/plasma.h"

#include "machine/clock/work_time.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"

namespace {

uint8_t& Pixel(uint16_t x, uint16_t y) { return VideoMemory()[uint32_t(y) * kScreenWidth + x]; }

}  // namespace

int16_t PlasmaValue(int16_t sum, int16_t m, int16_t n) {
  SpendWork(Work::kPlasmaValue);
  int32_t r = RandomBelow(uint16_t(2 * m));
  // With sum 100, m 10 and n 2, t is 91 to 110 and the result 45 to 55.
  int32_t t = int32_t(int16_t(uint16_t(sum + m))) - r;
  int16_t q = int16_t(t / n);
  if (q > 250) return 250;
  if (q < 5) return 5;
  return q;
}

void DrawPlasma(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (uint16_t(x2 - x1) < 2 && uint16_t(y2 - y1) < 2) {
    SpendWork(Work::kPlasmaRegionStop);
    return;
  }
  SpendWork(Work::kPlasmaRegion);
  const int16_t a = Pixel(x1, y1), b = Pixel(x1, y2), c = Pixel(x2, y1), d = Pixel(x2, y2);
  const uint16_t xm = uint16_t(x1 + x2) >> 1, ym = uint16_t(y1 + y2) >> 1;
  // 860 for the region 1,1 to 319,199, shrinking with the sides.
  const int16_t m = int16_t(uint16_t(uint16_t(uint16_t(x2 - x1) + uint16_t(y2 - y1)) * 5) / 3);
  // A neighbouring region may have set this shared edge already; the floor of 5 keeps set pixels
  // distinct from 0.
  if (Pixel(xm, y1) == 0) Pixel(xm, y1) = uint8_t(PlasmaValue(int16_t(a + c), m, 2));
  if (Pixel(x1, ym) == 0) Pixel(x1, ym) = uint8_t(PlasmaValue(int16_t(a + b), m, 2));
  if (Pixel(x2, ym) == 0) Pixel(x2, ym) = uint8_t(PlasmaValue(int16_t(c + d), m, 2));
  if (Pixel(xm, y2) == 0) Pixel(xm, y2) = uint8_t(PlasmaValue(int16_t(b + d), m, 2));
  Pixel(xm, ym) = uint8_t(PlasmaValue(int16_t(a + b + c + d), m, 4));
  DrawPlasma(x1, y1, xm, ym);
  DrawPlasma(xm, y1, x2, ym);
  DrawPlasma(x1, ym, xm, y2);
  DrawPlasma(xm, ym, x2, y2);
}
