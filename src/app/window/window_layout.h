// Where the picture goes in the window, and how it is scaled there: pure
// arithmetic, testable without a window.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include "app/common/picture_fit.h"
#include "app/viewer/overlay.h"

// The largest side, in pixels, of what the window draws. SDL holds a
// window's surface in W × H × 4 bytes counted in an int, which a window of
// 32767 × 32767 overflows; a larger window is brought back to this.
constexpr int kLargestSide = 8192;

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size to ask for instead of `size` (in points, `pixels` in pixels):
// each side cut to kLargestSide pixels, the same size when it fits.
constexpr WindowSize CappedWindowSize(WindowSize size, WindowSize pixels) {
  auto cap = [](int points, int inPixels) {
    if (inPixels <= kLargestSide || inPixels <= 0) return points;
    return std::max(1, int(int64_t(points) * kLargestSide / inPixels));
  };
  return {cap(size.width, pixels.width), cap(size.height, pixels.height)};
}

// The black bars around the picture: left, right, top, bottom (some empty).
constexpr std::array<Rect, 4> BarsAround(const Rect& p, int outWidth, int outHeight) {
  return {Rect{0, 0, p.x, outHeight}, Rect{p.x + p.width, 0, outWidth - p.x - p.width, outHeight},
          Rect{0, 0, outWidth, p.y}, Rect{0, p.y + p.height, outWidth, outHeight - p.y - p.height}};
}

// The sharp first stage: each frame pixel repeated the whole number of times
// at or above the picture's size on each axis, so that the smooth second
// stage only ever shrinks. Bounded: a huge window must not make a huge buffer.
struct Magnification {
  int x = 1, y = 1;
};

constexpr int64_t kMaxSharpPixels = 16'000'000;

constexpr Magnification SharpMagnification(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return {};
  Magnification m{std::max(1, (pictureWidth + frameWidth - 1) / frameWidth),
                  std::max(1, (pictureHeight + frameHeight - 1) / frameHeight)};
  while (int64_t(frameWidth) * m.x * frameHeight * m.y > kMaxSharpPixels && (m.x > 1 || m.y > 1)) {
    if (m.x * frameWidth >= m.y * frameHeight) --m.x;
    else --m.y;
  }
  return m;
}
