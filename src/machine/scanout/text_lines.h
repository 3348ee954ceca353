// What the scan lines of the text mode show. A painter draws, from one VGA
// state, `lines` successive lines of one row of the picture into `out`: scan
// lines firstScan, firstScan + 1, ... (31 at most) of the row at `rowAddress`.
#pragma once
#include <cstdint>

struct VgaState;

// The text mode: scan line s of a row shows glyph row s of its characters,
// the glyphs as the memory's plane 2 holds them.
class TextLines {
 public:
  // Each scan line of a row shows another row of the glyphs.
  static constexpr bool kScanLinesRepeat = false;
  // The picture moved `panShift` dots left.
  TextLines(const VgaState& vga, uint64_t frameNumber, int panShift);
  // `rowAddress` counts cells (words), as the CRT controller does.
  void Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const;

  // Four dots, drawn in one step where the compiler can (GCC and Clang vectors).
  using Dots = uint32_t __attribute__((vector_size(16)));
  // What a row's scan lines need of one character cell.
  struct Cell {
    Dots bg, fgXorBg;      // the colours, four times over
    const uint8_t* glyph;  // the character's 16 rows
    bool lineCharacter;    // C0h-DFh with line graphics on: the ninth dot copies the eighth
  };

 private:
  Cell CellAt(uint32_t cell) const;

  const VgaState& vga_;
  uint8_t font_[256][16];  // the glyphs as plane 2 holds them now
  Dots colours_[16];
  bool lineGraphics_, blinkEnabled_, blinkedOff_, cursorShown_;
  int cursorStart_, cursorEnd_, panShift_;
  uint32_t cursorCell_;
};
