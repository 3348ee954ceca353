/* One frame's work of the title scene: the rotated palette uploaded, then
   the title's 23 items redrawn through the BIOS, a character at a time. */
extern void PortOut();
extern void PlaceCursor();
extern void PutGlyph();

unsigned char RainbowPalette[768];
unsigned char RotationOffset;

void UploadRotatedPalette() {
  int i;
  PortOut(0x3C8, RotationOffset);
  for (i = 0; i < 768; ++i) PortOut(0x3C9, RainbowPalette[i]);
}

void DrawTextAt(column, row, colour, bh, text) int column; int row; int colour; int bh; char* text; {
  int i;
  for (i = 0; text[i] != 0; ++i) {
    PlaceCursor(column + i, row);
    PutGlyph(text[i], colour, bh);
  }
}

/* 23 items of 1 to 7 characters, 38 in all, on three rows. */
char* TitleItems[23] = {"MUDPINW", "N", "W", "H", "WHEEL", "A", "V", "G", "A", "D", "E",
                        "MOB", "B", "Y", "T", "H", "E", "M", "UDCR", "C", "R", "E", "W"};

void DrawTitleText() {
  int i;
  for (i = 0; i < 23; ++i) DrawTextAt(6 + i, 5 + (i % 3) * 2, 25 + i * 8, 26 + i * 8, TitleItems[i]);
}
