// What the scan lines of the 256-colour mode show. A painter draws, from one VGA
// state, `lines` successive lines of one row of the picture into `out`: scan
// lines firstScan, firstScan + 1, ... (31 at most) of the row at `rowAddress`.
#pragma once
#include <array>
#include <cstdint>

struct VgaState;

// The DAC's colours, each twice over (a pixel's two dots in one store), made
// again only when the DAC has changed since: a frame drawn a few lines at a
// time, as work on a period PC draws it, mostly finds them made. Each
// making has a serial, and each entry remembers the last that changed it.
class PixelColours {
 public:
  const uint64_t* For(const VgaState& vga);
  // The serial of the colours made last; 0 before the first.
  uint64_t Serial() const { return serial_; }
  // Whether each of a row's 320 pixels has the colour it had in the
  // colours of serial `since` (not 0): no entry it shows changed after.
  bool Unchanged(const uint8_t* row, uint64_t since) const;
  // The colours made last, once each, as 0x00RRGGBB.
  void CopyTo(uint32_t* table) const;

 private:
  std::array<std::array<uint8_t, 3>, 256> madeFrom_{};
  uint64_t colours_[256] = {};
  uint64_t serial_ = 0;
  uint64_t changedAt_[256] = {};
};

// The 256-colour mode: every scan line of a row shows the row's 320 pixels.
class GraphicsLines {
 public:
  // A row's scan lines show the same pixels.
  static constexpr bool kScanLinesRepeat = true;
  GraphicsLines(const VgaState& vga, PixelColours& colours);
  // `rowAddress` counts double words, as the CRT controller does.
  void Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const;
  // The row's 320 bytes, where they do not wrap around the memory's end.
  const uint8_t* Row(uint32_t rowAddress) const;
  // The row's 320 bytes into `out`, wrapping around the memory's end as the
  // CRT controller's address does.
  void CopyRow(uint32_t rowAddress, uint8_t* out) const;

 private:
  const VgaState& vga_;
  const uint64_t* colours_;  // each DAC colour twice over: a pixel's two dots in one store
};

// The 256-colour mode's lines in a frame of the text mode's width, for a
// frame in which the mode changes: pixel x covers dots 9x/4 to 9(x+1)/4.
class WidenedGraphicsLines {
 public:
  static constexpr bool kScanLinesRepeat = true;
  WidenedGraphicsLines(const VgaState& vga, PixelColours& colours) : lines_(vga, colours) {}
  void Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const;
  // A line of 640 dots to 720.
  static void Widen(const uint32_t* line, uint32_t* out);

 private:
  GraphicsLines lines_;
};
