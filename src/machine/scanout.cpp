#include "scanout.h"

#include <algorithm>

#include "bios.h"
#include "fonts.h"
#include "machine.h"

namespace {

uint32_t DacColour(const VgaState& vga, uint8_t index) {
  const auto& c = vga.dac[index];
  return uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
}

// The attribute controller's path from a 4-bit text colour to a DAC entry.
uint8_t AttributeToDac(const VgaState& vga, uint8_t colour) {
  uint8_t palette = vga.attribute[colour & 0x0F] & 0x3F;
  uint8_t select = vga.attribute[0x14];
  uint8_t high = (select & 0x0C) << 4;
  uint8_t middle = (vga.attribute[0x10] & 0x80) ? (select & 0x03) << 4 : palette & 0x30;
  return high | middle | (palette & 0x0F);
}

// Scan lines per pixel row: the Maximum Scan Line field plus one, doubled by
// the double-scan bit.
int LinesPerRow(const VgaState& vga) {
  int lines = (vga.crtc[0x09] & 0x1F) + 1;
  return (vga.crtc[0x09] & 0x80) ? lines * 2 : lines;
}

void ScanOutGraphics(const VgaState& vga, Image& image) {
  // In the 256-colour mode the pixel byte goes to the DAC directly; neither
  // the palette registers nor Color Select take part.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = DacColour(vga, uint8_t(i));
  int linesPerRow = LinesPerRow(vga);
  uint32_t start = (uint32_t(vga.crtc[0x0C]) << 8 | vga.crtc[0x0D]) * 4;
  uint32_t stride = vga.crtc[0x13] * 8;
  for (int line = 0; line < kScanLines; ++line) {
    uint32_t* out = &image.pixels[size_t(line) * kGraphicsImageWidth];
    if (line % linesPerRow != 0) {
      std::copy_n(out - kGraphicsImageWidth, kGraphicsImageWidth, out);
      continue;
    }
    uint32_t address = start + uint32_t(line / linesPerRow) * stride;
    for (int x = 0; x < 320; ++x) {
      uint32_t colour = colours[vga.graphics[(address + x) % kGraphicsMemorySize]];
      out[2 * x] = colour;
      out[2 * x + 1] = colour;
    }
  }
}

void ScanOutText(const VgaState& vga, Image& image, uint64_t frameNumber) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = DacColour(vga, AttributeToDac(vga, uint8_t(i)));
  const bool blinkEnabled = vga.attribute[0x10] & 0x08;
  const bool lineGraphics = vga.attribute[0x10] & 0x04;
  const bool blinkVisible = (frameNumber / 16) % 2 == 0;  // 16 frames on, 16 off
  const bool cursorVisible = (frameNumber / 8) % 2 == 0;  // 8 frames on, 8 off
  const int charHeight = (vga.crtc[0x09] & 0x1F) + 1;
  const int cursorStart = vga.crtc[0x0A] & 0x1F, cursorEnd = vga.crtc[0x0B] & 0x1F;
  const bool cursorEnabled = !(vga.crtc[0x0A] & 0x20);
  const uint32_t cursorCell = uint32_t(vga.crtc[0x0E]) << 8 | vga.crtc[0x0F];
  const uint32_t start = (uint32_t(vga.crtc[0x0C]) << 8 | vga.crtc[0x0D]) + ((vga.crtc[0x08] >> 5) & 3);
  const uint32_t stride = vga.crtc[0x13] * 2;
  const int presetRowScan = vga.crtc[0x08] & 0x1F;
  // With 9-dot cells, panning 0..7 moves the picture 1..8 dots left, 8 not at all.
  const int panning = vga.attribute[0x13] & 0x0F;
  const int shift = panning < 8 ? panning + 1 : 0;
  const uint32_t cells = kTextMemorySize / 2;

  for (int line = 0; line < kScanLines; ++line) {
    const int scan = line + presetRowScan;
    const int row = scan / charHeight, cellLine = scan % charHeight;
    const uint32_t rowStart = start + uint32_t(row) * stride;
    uint32_t* out = &image.pixels[size_t(line) * kTextImageWidth];
    for (int x = 0; x < kTextImageWidth;) {
      const int dot = x + shift;
      const uint32_t cell = (rowStart + uint32_t(dot / 9)) % cells;
      const uint8_t character = vga.text[cell * 2];
      const uint8_t attribute = vga.text[cell * 2 + 1];
      uint8_t background = attribute >> 4;
      bool blinkedOff = false;
      if (blinkEnabled) {
        background &= 7;
        blinkedOff = (attribute & 0x80) && !blinkVisible;
      }
      const uint32_t fg = colours[blinkedOff ? background : attribute & 0x0F];
      const uint32_t bg = colours[background];
      uint16_t bits = cellLine < 16 ? kFont8x16[character][cellLine] : 0;
      bits <<= 1;
      if (lineGraphics && character >= 0xC0 && character <= 0xDF) bits |= bits >> 1 & 1;
      if (cursorEnabled && cursorVisible && cell == cursorCell && cellLine >= cursorStart && cellLine <= cursorEnd) bits = 0x1FF;
      // Nine dots: the glyph's eight columns, then the ninth.
      for (int d = dot % 9; d < 9 && x < kTextImageWidth; ++d, ++x) out[x] = (bits & (0x100 >> d)) ? fg : bg;
    }
  }
}

}  // namespace

void ScanOut(Image& image, uint64_t frameNumber) {
  const VgaState& vga = Machine().vga;
  const bool text = IsTextMode(vga.mode);
  image.width = text ? kTextImageWidth : kGraphicsImageWidth;
  image.height = kScanLines;
  image.pixels.resize(size_t(image.width) * image.height);
  if (!vga.paletteAddressSource) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);  // display blanked
  } else if (text) {
    ScanOutText(vga, image, frameNumber);
  } else {
    ScanOutGraphics(vga, image);
  }
}
