#include "scanout.h"

#include <algorithm>
#include <cstring>

#include "bios.h"
#include "fonts.h"
#include "machine.h"
#include "vga_registers.h"

namespace {

uint32_t StartAddress(const VgaState& vga) {
  return uint32_t(vga.crtc[kCrtcStartAddressHigh]) << 8 | vga.crtc[kCrtcStartAddressLow];
}

uint32_t DacColour(const VgaState& vga, uint8_t index) {
  const auto& c = vga.dac[index];
  return uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
}

// The attribute controller's path from a 4-bit text colour to a DAC entry.
uint8_t AttributeToDac(const VgaState& vga, uint8_t colour) {
  uint8_t palette = vga.attribute[colour & 0x0F] & 0x3F;
  uint8_t select = vga.attribute[kAttributeColorSelect];
  uint8_t high = (select & 0x0C) << 4;
  uint8_t middle = (vga.attribute[kAttributeModeControl] & kPaletteBits54Select) ? (select & 0x03) << 4 : palette & 0x30;
  return high | middle | (palette & 0x0F);
}

// Scan lines per pixel row: the Maximum Scan Line field plus one, doubled by
// the double-scan bit.
int LinesPerRow(const VgaState& vga) {
  const uint8_t field = vga.crtc[kCrtcMaximumScanLine];
  int lines = (field & kScanLineFieldMask) + 1;
  return (field & kDoubleScan) ? lines * 2 : lines;
}

void ScanOutGraphics(const VgaState& vga, Image& image) {
  // In the 256-colour mode the pixel byte goes to the DAC directly; neither
  // the palette registers nor Color Select take part.
  // Each colour twice over: a pixel's two dots in one store.
  uint64_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = DacColour(vga, uint8_t(i)) * 0x100000001ull;
  int linesPerRow = LinesPerRow(vga);
  uint32_t start = StartAddress(vga) * 4;
  uint32_t stride = vga.crtc[kCrtcOffset] * 8;
  for (int line = 0; line < kScanLines; ++line) {
    uint32_t* out = &image.pixels[size_t(line) * kGraphicsImageWidth];
    if (line % linesPerRow != 0) {
      std::copy_n(out - kGraphicsImageWidth, kGraphicsImageWidth, out);
      continue;
    }
    uint32_t address = (start + uint32_t(line / linesPerRow) * stride) % kGraphicsMemorySize;
    auto put = [&](int x, uint8_t pixel) { std::memcpy(out + 2 * x, &colours[pixel], sizeof(uint64_t)); };
    if (address + 320 <= kGraphicsMemorySize) {  // the usual row, not wrapping around the memory's end
      const uint8_t* row = &vga.graphics[address];
      for (int x = 0; x < 320; ++x) put(x, row[x]);
    } else {
      for (int x = 0; x < 320; ++x) put(x, vga.graphics[(address + x) % kGraphicsMemorySize]);
    }
  }
}

// kDotMasks[b][d]: all ones where dot d of the glyph row b is set (bit 7 - d).
struct DotMasks {
  uint32_t of[256][8];
};
constexpr DotMasks MakeDotMasks() {
  DotMasks masks{};
  for (int b = 0; b < 256; ++b) {
    for (int d = 0; d < 8; ++d) masks.of[b][d] = (b & (0x80 >> d)) ? 0xFFFFFFFF : 0;
  }
  return masks;
}
constexpr DotMasks kDotMasks = MakeDotMasks();

// What a scan line needs of one character cell; the same for a whole text row.
struct TextCell {
  const uint8_t* glyph;  // the character's 16 rows
  uint32_t bg, fgXorBg;
  unsigned ninth;  // 1 for a line-graphics character: its ninth dot copies the eighth
};

// Nine dots from a 9-bit pattern (bit 8 the leftmost), with no branch per dot.
inline void DrawCellDots(uint32_t* out, unsigned bits, const TextCell& cell) {
  const uint32_t* mask = kDotMasks.of[bits >> 1];
  for (int d = 0; d < 8; ++d) out[d] = cell.bg ^ (cell.fgXorBg & mask[d]);
  out[8] = cell.bg ^ (cell.fgXorBg & (0 - (bits & 1)));
}

// A cell partly off the picture, its dots from x (negative: some left of it).
void DrawClippedCellDots(uint32_t* line, int x, unsigned bits, const TextCell& cell) {
  uint32_t dots[9];
  DrawCellDots(dots, bits, cell);
  for (int d = 0; d < 9; ++d) {
    if (x + d >= 0 && x + d < kTextImageWidth) line[x + d] = dots[d];
  }
}

void ScanOutText(const VgaState& vga, Image& image, uint64_t frameNumber) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = DacColour(vga, AttributeToDac(vga, uint8_t(i)));
  const bool blinkEnabled = vga.attribute[kAttributeModeControl] & kBlinkEnable;
  const bool lineGraphics = vga.attribute[kAttributeModeControl] & kLineGraphics;
  const bool blinkVisible = (frameNumber / 16) % 2 == 0;  // 16 frames on, 16 off
  const bool cursorVisible = (frameNumber / 8) % 2 == 0;  // 8 frames on, 8 off
  const int charHeight = (vga.crtc[kCrtcMaximumScanLine] & kScanLineFieldMask) + 1;
  const int cursorStart = vga.crtc[kCrtcCursorStart] & kScanLineFieldMask;
  const int cursorEnd = vga.crtc[kCrtcCursorEnd] & kScanLineFieldMask;
  const bool cursorEnabled = !(vga.crtc[kCrtcCursorStart] & kCursorOff);
  const uint32_t cursorCell = uint32_t(vga.crtc[kCrtcCursorLocationHigh]) << 8 | vga.crtc[kCrtcCursorLocationLow];
  const uint8_t presetRowScanRegister = vga.crtc[kCrtcPresetRowScan];
  const uint32_t start = StartAddress(vga) + ((presetRowScanRegister >> kBytePanningShift) & kBytePanningMask);
  const uint32_t stride = vga.crtc[kCrtcOffset] * 2;
  const int presetRowScan = presetRowScanRegister & kScanLineFieldMask;
  // With 9-dot cells, panning 0..7 moves the picture 1..8 dots left, 8 not at all.
  const int panning = vga.attribute[kAttributePelPanning] & 0x0F;
  const int shift = panning < 8 ? panning + 1 : 0;
  const uint32_t cells = kTextMemorySize / 2;
  constexpr int kLineCells = kTextImageWidth / 9 + 1;

  TextCell row[kLineCells];
  int rowNumber = -1, cursorInRow = -1;
  for (int line = 0; line < kScanLines; ++line) {
    const int scan = line + presetRowScan;
    const int cellLine = scan % charHeight;
    if (scan / charHeight != rowNumber) {
      rowNumber = scan / charHeight;
      cursorInRow = -1;
      const uint32_t rowStart = start + uint32_t(rowNumber) * stride;
      for (int c = 0; c < kLineCells; ++c) {
        const uint32_t cell = (rowStart + uint32_t(c)) % cells;
        const uint8_t character = vga.text[cell * 2];
        const uint8_t attribute = vga.text[cell * 2 + 1];
        uint8_t background = attribute >> 4;
        bool blinkedOff = false;
        if (blinkEnabled) {
          background &= 7;
          blinkedOff = (attribute & 0x80) && !blinkVisible;
        }
        const uint32_t fg = colours[blinkedOff ? background : attribute & 0x0F];
        row[c] = {kFont8x16[character], colours[background], fg ^ colours[background],
                  lineGraphics && character >= 0xC0 && character <= 0xDF ? 1u : 0u};
        if (cell == cursorCell) cursorInRow = c;
      }
    }
    // Cell c covers dots 9c - shift .. 9c - shift + 8: the first one and the
    // last one may be partly off the picture. The glyphs have 16 rows;
    // taller cells are blank below them.
    auto bitsOf = [&](int c) {
      unsigned bits = cellLine < 16 ? unsigned(row[c].glyph[cellLine]) << 1 : 0;
      return bits | (bits >> 1 & row[c].ninth);
    };
    uint32_t* out = &image.pixels[size_t(line) * kTextImageWidth];
    DrawClippedCellDots(out, -shift, bitsOf(0), row[0]);
    if (cellLine < 16) {
      for (int c = 1; c < kLineCells - 1; ++c) DrawCellDots(out + c * 9 - shift, bitsOf(c), row[c]);
    } else {
      for (int c = 1; c < kLineCells - 1; ++c) DrawCellDots(out + c * 9 - shift, 0, row[c]);
    }
    DrawClippedCellDots(out, (kLineCells - 1) * 9 - shift, bitsOf(kLineCells - 1), row[kLineCells - 1]);
    if (cursorEnabled && cursorVisible && cursorInRow >= 0 && cellLine >= cursorStart && cellLine <= cursorEnd) {
      DrawClippedCellDots(out, cursorInRow * 9 - shift, 0x1FF, row[cursorInRow]);
    }
  }
}

}  // namespace

void ScanOut(Image& image, uint64_t frameNumber) {
  const VgaState& vga = Machine().vga;
  const bool text = IsTextMode(vga.mode);
  image.width = text ? kTextImageWidth : kGraphicsImageWidth;
  image.height = kScanLines;
  image.dotsPerPixel = text ? 1 : 2;
  image.pixels.resize(size_t(image.width) * image.height);
  if (!vga.paletteAddressSource) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);  // display blanked
  } else if (text) {
    ScanOutText(vga, image, frameNumber);
  } else {
    ScanOutGraphics(vga, image);
  }
}
