// A picture as the monitor shows it.
#pragma once
#include <cstdint>
#include <vector>

// Pixels as 0x00RRGGBB, `width` dots a line. Both modes fill a 4:3 screen;
// in the 256-colour mode each pixel is two identical dots, so `dotsPerPixel`
// is 2 and the picture is width / 2 pixels wide.
struct Image {
  int width = 0, height = 0;
  int dotsPerPixel = 1;
  std::vector<uint32_t> pixels;

  int PixelWidth() const { return width / dotsPerPixel; }
};
