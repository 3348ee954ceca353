// The look of a period colour monitor laid over a picture of any size: the
// VGA's 400 scan lines, bright in their middle and dark between them, and a
// soft aperture grille of red, green and blue stripes. It is a pattern of
// factors that depends on the size alone, multiplied into the picture once
// it is scaled: on the CPU here, or on a GPU that multiplies by Pattern().
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CrtLook {
 public:
  CrtLook(int width, int height);

  int Width() const { return width_; }
  int Height() const { return int(rowLine_.size()); }

  // Multiplies a picture of this size (0x00RRGGBB, `pitch` pixels a row) by the pattern.
  void Apply(uint32_t* pixels, size_t pitch) const;
  // The pattern as pixels (0xFFRRGGBB, each channel the factor in 1/255), to
  // multiply a picture by elsewhere.
  std::vector<uint32_t> Pattern() const;

 private:
  int width_;
  // The factors of a row, in 1/256, for each byte of its pixels in memory
  // (blue, green, red, the unused top byte): one line for each scan-line
  // depth that occurs, and which line each row takes.
  std::vector<std::vector<uint16_t>> lines_;
  std::vector<size_t> rowLine_;
};
