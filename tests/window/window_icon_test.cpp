// The window's icon as the program holds it.
#include <gtest/gtest.h>

#include "app/window/window_icon.h"

namespace {

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

TEST(WindowIcon, IsThePinwheelAtItsSizeOnATransparentGround) {
  const std::vector<uint32_t> pixels = WindowIconPixels();
  ASSERT_EQ(pixels.size(), size_t(kWindowIconSize) * kWindowIconSize);
  auto at = [&](int x, int y) { return pixels[size_t(y) * kWindowIconSize + x]; };
  const int last = kWindowIconSize - 1;
  for (uint32_t corner : {at(0, 0), at(last, 0), at(0, last), at(last, last)}) EXPECT_EQ(Alpha(corner), 0u);
  // The pin at the wheel's centre (128, 100 of 256) is opaque off-white; the
  // blade above it red, the one to its right yellow: R, G and B in their places.
  const uint32_t pin = at(32, 25), red = at(33, 10), yellow = at(48, 26);
  EXPECT_EQ(Alpha(pin), 0xFFu);
  EXPECT_GT(pin & 0xFF, 0xD0u);
  EXPECT_EQ(Alpha(red), 0xFFu);
  EXPECT_GT(red >> 16 & 0xFF, 0xC0u);
  EXPECT_LT(red & 0xFF, 0x60u);
  EXPECT_GT(yellow >> 8 & 0xFF, 0xA0u);
  EXPECT_LT(yellow & 0xFF, 0x40u);
}

}  // namespace
