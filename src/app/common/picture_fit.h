// Where the 4:3 picture goes in an area of any size, for the window and for
// the recorder's frames alike: pure arithmetic.
#pragma once
#include <algorithm>

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Rect& r) const {
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
  }
};

// The largest 4:3 rectangle in the area, centred between black bars.
constexpr Rect FitPicture(int outWidth, int outHeight) {
  Rect p;
  if (outWidth * 3 > outHeight * 4) {
    p.height = outHeight;
    p.width = std::min(outWidth, (outHeight * 4 + 1) / 3);
  } else {
    p.width = outWidth;
    p.height = std::min(outHeight, (outWidth * 3 + 2) / 4);
  }
  p.x = (outWidth - p.width) / 2;
  p.y = (outHeight - p.height) / 2;
  return p;
}
