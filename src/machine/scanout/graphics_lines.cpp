#include "machine/scanout/graphics_lines.h"

#include <array>
#include <cstring>

#include "machine/scanout/picture_format.h"
#include "machine/state/machine_state.h"

const uint64_t* PixelColours::For(const VgaState& vga) {
  if (serial_ == 0 || vga.dac != madeFrom_) {
    ++serial_;
    for (int i = 0; i < 256; ++i) {
      if (serial_ > 1 && vga.dac[i] == madeFrom_[i]) continue;
      colours_[i] = DacColour(vga, uint8_t(i)) * 0x100000001ull;
      changedAt_[i] = serial_;
    }
    madeFrom_ = vga.dac;
  }
  return colours_;
}

bool PixelColours::Unchanged(const uint8_t* row, uint64_t since) const {
  if (since == serial_) return true;
  for (int x = 0; x < kScreenWidth; ++x) {
    if (changedAt_[row[x]] > since) return false;
  }
  return true;
}

void PixelColours::CopyTo(uint32_t* table) const {
  for (int i = 0; i < 256; ++i) table[i] = uint32_t(colours_[i]);
}

// In the 256-colour mode the pixel byte goes to the DAC directly; neither
// the palette registers nor Color Select take part.
GraphicsLines::GraphicsLines(const VgaState& vga, PixelColours& colours) : vga_(vga), colours_(colours.For(vga)) {}

namespace {

// A row of 320 pixels, not wrapping around the memory's end, on `kLines`
// successive lines: each pixel pair stored on every line as it is looked
// up, so that no line is read back to copy it.
template <int kLines>
void DrawRow(uint32_t* __restrict out, const uint8_t* row, const uint64_t* colours) {
  for (int x = 0; x < kScreenWidth; x += 2) {
    const uint64_t pair[2] = {colours[row[x]], colours[row[x + 1]]};
    for (int i = 0; i < kLines; ++i) std::memcpy(out + i * kGraphicsImageWidth + 2 * x, pair, sizeof pair);
  }
}

}  // namespace

const uint8_t* GraphicsLines::Row(uint32_t rowAddress) const {
  const uint32_t address = rowAddress * 4 % kGraphicsMemorySize;
  return address + kScreenWidth <= kGraphicsMemorySize ? vga_.graphics.data() + address : nullptr;
}

void GraphicsLines::CopyRow(uint32_t rowAddress, uint8_t* out) const {
  if (const uint8_t* row = Row(rowAddress)) {
    std::memcpy(out, row, kScreenWidth);
    return;
  }
  const uint32_t address = rowAddress * 4 % kGraphicsMemorySize;
  for (uint32_t x = 0; x < uint32_t(kScreenWidth); ++x) out[x] = vga_.graphics[(address + x) % kGraphicsMemorySize];
}

void GraphicsLines::Draw(uint32_t* __restrict out, uint32_t rowAddress, int, int lines) const {
  const uint32_t address = rowAddress * 4 % kGraphicsMemorySize;
  const uint8_t* memory = vga_.graphics.data();
  int drawn = 1;
  if (address + kScreenWidth <= kGraphicsMemorySize) {  // the usual row, not wrapping around the memory's end
    if (lines >= 2) {
      DrawRow<2>(out, memory + address, colours_);
      drawn = 2;
    } else {
      DrawRow<1>(out, memory + address, colours_);
    }
  } else {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::memcpy(out + 2 * x, &colours_[memory[(address + x) % kGraphicsMemorySize]], sizeof(uint64_t));
    }
  }
  for (int i = drawn; i < lines; ++i) std::memcpy(out + i * kGraphicsImageWidth, out, kGraphicsImageWidth * sizeof *out);
}

void WidenedGraphicsLines::Widen(const uint32_t* line, uint32_t* out) {
  for (int d = 0; d < kTextImageWidth; ++d) out[d] = line[d * kScreenWidth / kTextImageWidth * 2];
}

void WidenedGraphicsLines::Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const {
  uint32_t line[kGraphicsImageWidth];
  lines_.Draw(line, rowAddress, firstScan, 1);
  for (int i = 0; i < lines; ++i) Widen(line, out + size_t(i) * kTextImageWidth);
}
