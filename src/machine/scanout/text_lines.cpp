#include "machine/scanout/text_lines.h"

#include <algorithm>
#include <cstring>

#include "machine/scanout/picture_format.h"
#include "machine/state/machine_state.h"

namespace {

// The attribute controller's path from a 4-bit text colour to a DAC entry.
uint8_t AttributeToDac(const VgaState& vga, uint8_t colour) {
  uint8_t palette = vga.attribute[colour & 0x0F] & 0x3F;
  uint8_t select = vga.attribute[kAttributeColorSelect];
  uint8_t high = (select & kColorSelectBits76) << 4;
  uint8_t middle = (vga.attribute[kAttributeModeControl] & kPaletteBits54Select) ? (select & kColorSelectBits54) << 4
                                                                                 : palette & 0x30;
  return high | middle | (palette & 0x0F);
}

// kDotMasks.of[b]: dots 0-3 and 4-7 of glyph row b, all ones where the dot is
// set (bit 7 - d).
struct DotMasks {
  TextLines::Dots of[256][2];
};
DotMasks MakeDotMasks() {
  DotMasks masks{};
  for (int b = 0; b < 256; ++b) {
    for (int d = 0; d < 8; ++d) masks.of[b][d / 4][d % 4] = (b & (0x80 >> d)) ? 0xFFFFFFFF : 0;
  }
  return masks;
}
const DotMasks kDotMasks = MakeDotMasks();

using Dots = TextLines::Dots;

// Nine dots of a cell from its glyph row `bits` (bit 7 the leftmost dot),
// four dots a step and no branch per dot. The ninth dot copies the eighth
// in a line-graphics character, else it is background.
template <bool kLineCharacter>
inline void DrawCellDots(uint32_t* __restrict out, unsigned bits, Dots bg, Dots fgXorBg) {
  const Dots* mask = kDotMasks.of[bits];
  const Dots left = bg ^ (fgXorBg & mask[0]), right = bg ^ (fgXorBg & mask[1]);
  std::memcpy(out, &left, sizeof left);
  std::memcpy(out + 4, &right, sizeof right);
  out[8] = kLineCharacter ? bg[0] ^ (fgXorBg[0] & (0 - (bits & 1))) : bg[0];
}

// A cell's dots on `lines` lines, `stride` dots apart, from glyph row
// `glyphRow` on; the first `glyphLines` of them show glyph rows, the others
// are background. Drawn cell by cell, its colours stay at hand for all of its
// lines.
template <bool kLineCharacter>
void DrawGlyphColumn(uint32_t* __restrict out, int stride, const TextLines::Cell& cell, int glyphRow, int glyphLines,
                     int lines) {
  const Dots bg = cell.bg, fgXorBg = cell.fgXorBg;
  int i = 0;
  for (; i < glyphLines; ++i, out += stride) DrawCellDots<kLineCharacter>(out, cell.glyph[glyphRow + i], bg, fgXorBg);
  for (; i < lines; ++i, out += stride) DrawCellDots<false>(out, 0, bg, fgXorBg);
}

void DrawCellColumn(uint32_t* out, int stride, const TextLines::Cell& cell, int glyphRow, int glyphLines, int lines) {
  if (cell.lineCharacter) DrawGlyphColumn<true>(out, stride, cell, glyphRow, glyphLines, lines);
  else DrawGlyphColumn<false>(out, stride, cell, glyphRow, glyphLines, lines);
}

// The same for a cell partly off the picture, its dots from x (negative: some
// left of it).
void DrawClippedCellColumn(uint32_t* out, int x, const TextLines::Cell& cell, int glyphRow, int glyphLines, int lines) {
  uint32_t dots[32][9];
  DrawCellColumn(dots[0], 9, cell, glyphRow, glyphLines, lines);
  for (int i = 0; i < lines; ++i, out += kTextImageWidth) {
    for (int d = 0; d < 9; ++d) {
      if (x + d >= 0 && x + d < kTextImageWidth) out[x + d] = dots[i][d];
    }
  }
}

}  // namespace

TextLines::TextLines(const VgaState& vga, uint64_t frameNumber, int panShift) : vga_(vga), panShift_(panShift) {
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t row = 0; row < 16; ++row) font_[c][row] = PlaneByte(vga, 2, c * kFontSlotSize + row);
  }
  for (int i = 0; i < 16; ++i) colours_[i] = Dots{} + DacColour(vga, AttributeToDac(vga, uint8_t(i)));
  lineGraphics_ = vga.attribute[kAttributeModeControl] & kLineGraphics;
  blinkEnabled_ = vga.attribute[kAttributeModeControl] & kBlinkEnable;
  blinkedOff_ = blinkEnabled_ && (frameNumber / 16) % 2 == 1;  // 16 frames on, 16 off
  // The cursor blinks 8 frames on, 8 off.
  cursorShown_ = !(vga.crtc[kCrtcCursorStart] & kCursorOff) && (frameNumber / 8) % 2 == 0;
  cursorStart_ = vga.crtc[kCrtcCursorStart] & kScanLineFieldMask;
  cursorEnd_ = vga.crtc[kCrtcCursorEnd] & kScanLineFieldMask;
  cursorCell_ = uint32_t(vga.crtc[kCrtcCursorLocationHigh]) << 8 | vga.crtc[kCrtcCursorLocationLow];
}

inline TextLines::Cell TextLines::CellAt(uint32_t cell) const {
  const uint8_t character = vga_.text()[cell * 2];
  const uint8_t attribute = vga_.text()[cell * 2 + 1];
  // With blink enabled, attribute bit 7 blinks the character instead of
  // brightening the background.
  const uint8_t background = blinkEnabled_ ? (attribute >> 4) & 7 : attribute >> 4;
  const uint8_t foreground = blinkedOff_ && (attribute & 0x80) ? background : attribute & 0x0F;
  const bool lineCharacter = lineGraphics_ && character >= 0xC0 && character <= 0xDF;
  return {colours_[background], colours_[foreground] ^ colours_[background], font_[character], lineCharacter};
}

void TextLines::Draw(uint32_t* __restrict out, uint32_t rowAddress, int firstScan, int lines) const {
  constexpr uint32_t kCells = kTextMemorySize / 2;
  // The glyphs have 16 rows; taller cells are blank below them.
  const int glyphLines = std::clamp(16 - firstScan, 0, lines);
  const int glyphRow = glyphLines > 0 ? firstScan : 0;
  // Cell c covers dots 9c - shift .. 9c - shift + 8: with the picture panned,
  // the first and the one after the 80th are partly shown.
  int cursorX = kTextImageWidth;
  // Each cell's look is fetched a cell ahead, while the one before is drawn.
  Cell next = CellAt(rowAddress % kCells);
  for (int c = 0; c <= kTextImageWidth / 9; ++c) {
    const int x = c * 9 - panShift_;
    if (x >= kTextImageWidth) break;
    const uint32_t cell = (rowAddress + uint32_t(c)) % kCells;
    const Cell look = next;
    next = CellAt((cell + 1) % kCells);
    if (x >= 0 && x + 9 <= kTextImageWidth) {
      DrawCellColumn(out + x, kTextImageWidth, look, glyphRow, glyphLines, lines);
    } else {
      DrawClippedCellColumn(out, x, look, glyphRow, glyphLines, lines);
    }
    if (cell == cursorCell_) cursorX = x;
  }
  if (!cursorShown_ || cursorX == kTextImageWidth) return;
  // The cursor: the cell's scan lines from Cursor Start to Cursor End in its foreground.
  static constexpr uint8_t kSolid[1] = {0xFF};
  const Cell cursor = CellAt(cursorCell_);
  for (int i = 0; i < lines; ++i) {
    const int scan = firstScan + i;
    if (scan >= cursorStart_ && scan <= cursorEnd_) {
      DrawClippedCellColumn(out + i * kTextImageWidth, cursorX, {cursor.bg, cursor.fgXorBg, kSolid, true}, 0, 1, 1);
    }
  }
}
