#pragma once
#include <cstdint>

// Fills the region (x1, y1)..(x2, y2) of the 320x200 screen by recursive
// midpoint displacement. A pixel of 0 has not been computed yet.
void DrawPlasma(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// The average sum / n of enclosing points plus a random displacement within
// the spread m, clamped to 5..250. Draws one random number.
int16_t PlasmaValue(int16_t sum, int16_t m, int16_t n);
