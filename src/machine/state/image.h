// A picture as the monitor shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as 0x00RRGGBB, `width` dots a line. Both modes fill a 4:3 screen;
// in the 256-colour mode each pixel is two identical dots, so `dotsPerPixel`
// is 2 and the picture is width / 2 pixels wide.
struct Image {
  int width = 0, height = 0;
  int dotsPerPixel = 1;
  std::vector<uint32_t> pixels;
  // One a line, when known: 1 where the line was drawn as the one above (the
  // next scan line of a 256-colour row, a blanked line), so that the picture
  // is its distinct lines and a repeat count, and no one need compare lines
  // to find it. A 0 says nothing: the lines may still be equal.
  std::vector<uint8_t> repeats;
  // Changes whenever the machine draws the picture anew, from any machine
  // in the process: a frame of the same version is the same picture. 0:
  // unknown.
  uint64_t version = 0;
  // One a line, in a frame the machine delivered: the version of the frame
  // that last changed the line (lines unchanged since the frame before keep
  // its number). Empty: unknown.
  std::vector<uint64_t> lineVersions{};

  int PixelWidth() const { return width / dotsPerPixel; }
  // Whether line y is marked as a repeat of the line above.
  bool Repeats(int y) const { return size_t(y) < repeats.size() && repeats[size_t(y)]; }
};
