/*
 * Draws text cell by cell: DrawTextAt moves the cursor before each glyph, because PutGlyph takes
 * no position and writes where the cursor stands.
 */
#include "text/text_writer.h"

#include "machine/devices/bios.h"

void PlaceCursor(uint8_t column, uint8_t row) { BiosSetCursor(row, column); }

void PutGlyph(uint8_t character, uint8_t colour, uint8_t bh) { BiosWriteCharacter(character, colour, bh); }

void DrawTextAt(uint8_t column, uint8_t row, uint8_t colour, uint8_t bh, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    PlaceCursor(uint8_t(column + i), row);
    PutGlyph(uint8_t(text[i]), colour, bh);
  }
}
