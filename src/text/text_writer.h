// Text on the 320x200 screen, through the BIOS character services: a grid of
// 40 x 25 cells of 8 x 8 pixels.
#pragma once
#include <cstdint>
#include <string_view>

void PlaceCursor(uint8_t column, uint8_t row);
// One glyph at the cursor: its pixels in `colour`, the rest of the cell in `bh`.
void PutGlyph(uint8_t character, uint8_t colour, uint8_t bh);
// `text` into consecutive cells from (column, row) rightwards; cells outside
// the grid are left out.
void DrawTextAt(uint8_t column, uint8_t row, uint8_t colour, uint8_t bh, std::string_view text);
