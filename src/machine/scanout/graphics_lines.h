// What the scan lines of the 256-colour mode show. A painter draws, from one VGA
// state, `lines` successive lines of one row of the picture into `out`: scan
// lines firstScan, firstScan + 1, ... (31 at most) of the row at `rowAddress`.
#pragma once
#include <cstdint>

struct VgaState;

// The 256-colour mode: every scan line of a row shows the row's 320 pixels.
class GraphicsLines {
 public:
  explicit GraphicsLines(const VgaState& vga);
  // `rowAddress` counts double words, as the CRT controller does.
  void Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const;

 private:
  const VgaState& vga_;
  const uint64_t* colours_;  // each DAC colour twice over: a pixel's two dots in one store
};

// The 256-colour mode's lines in a frame of the text mode's width, for a
// frame in which the mode changes: pixel x covers dots 9x/4 to 9(x+1)/4.
class WidenedGraphicsLines {
 public:
  explicit WidenedGraphicsLines(const VgaState& vga) : lines_(vga) {}
  void Draw(uint32_t* out, uint32_t rowAddress, int firstScan, int lines) const;
  // A line of 640 dots to 720.
  static void Widen(const uint32_t* line, uint32_t* out);

 private:
  GraphicsLines lines_;
};
