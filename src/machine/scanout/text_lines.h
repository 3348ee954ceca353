// What the scan lines of the text mode show. A painter draws, from one VGA
// state, `lines` successive lines of one row of the picture into `out`: scan
// lines firstScan, firstScan + 1, ... (31 at most) of the row at `rowAddress`.
#pragma once
#include <array>
#include <cstdint>

#include "machine/state/vga_registers.h"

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
  // The characters and attributes of the cells a line of the row at
  // `rowAddress` shows (with the one after them that panning brings in).
  static constexpr int kRowCellBytes = 2 * (80 + 2);
  static void CopyCells(const VgaState& vga, uint32_t rowAddress, uint8_t* out);
  const uint8_t (&Font() const)[256][16] { return font_; }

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

// All that a text line shows besides its row's cells and its scan line:
// the registers, the colours, the glyphs, the blink phases and how far the
// frame's picture is panned (taken at its first line). Each new
// look has a serial, so that two lines drawn in the same look, from the
// same cells and scan line, are known to be the same.
class TextLook {
 public:
  // The serial of the look of `vga` in frame `frameNumber`, whose glyphs
  // `lines` read, panned `panShift` dots.
  uint64_t Of(const VgaState& vga, const TextLines& lines, uint64_t frameNumber, int panShift);

 private:
  struct Look {
    std::array<uint8_t, kCrtcRegisterCount> crtc{};
    std::array<uint8_t, kAttributeRegisterCount> attribute{};
    std::array<std::array<uint8_t, 3>, 256> dac{};
    uint8_t font[256][16] = {};
    uint64_t phases = 0;
    int panShift = 0;
  };
  Look look_;
  uint64_t serial_ = 0;
};
