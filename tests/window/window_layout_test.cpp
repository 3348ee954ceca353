// The window's picture layout: pure logic, no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/window/window_layout.h"

namespace {

struct LayoutCase {
  int outWidth, outHeight;
  Rect picture;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.outWidth << "x" << c.outHeight; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, LargestCentred4To3Rectangle) {
  const LayoutCase& c = GetParam();
  Rect p = FitPicture(c.outWidth, c.outHeight);
  EXPECT_EQ(p.x, c.picture.x);
  EXPECT_EQ(p.y, c.picture.y);
  EXPECT_EQ(p.width, c.picture.width);
  EXPECT_EQ(p.height, c.picture.height);
}

// The picture takes the whole of one side and the spare space is halved. At 1280x1024 the full
// width gives a height of 960, and the 64 lines left over put y at 32. At 1001x700 the height
// gives a width of 933.3, rounded to 933, and the 68 columns left over put x at 34.
INSTANTIATE_TEST_SUITE_P(Cases, Layout,
                         testing::Values(LayoutCase{960, 720, {0, 0, 960, 720}},        // the default window
                                         LayoutCase{1200, 720, {120, 0, 960, 720}},     // bars left and right
                                         LayoutCase{960, 900, {0, 90, 960, 720}},       // bars above and below
                                         LayoutCase{1280, 1024, {0, 32, 1280, 960}},    // 5:4 screen
                                         LayoutCase{1920, 1080, {240, 0, 1440, 1080}},  // HD
                                         LayoutCase{1001, 700, {34, 0, 933, 700}},      // 933.3: rounded
                                         LayoutCase{1000, 1000, {0, 125, 1000, 750}},
                                         LayoutCase{320, 240, {0, 0, 320, 240}}));

// A window larger than SDL can draw is asked for a size within the largest,
// in points, whatever the pixels per point.
TEST(WindowSize, IsCappedToTheLargestSideInPixels) {
  struct Case {
    WindowSize points, pixels, want;
  };
  const Case cases[] = {
      {{960, 720}, {960, 720}, {960, 720}},
      {{8192, 8192}, {8192, 8192}, {8192, 8192}},
      {{32767, 32767}, {32767, 32767}, {8192, 8192}},
      {{32767, 600}, {32767, 600}, {8192, 600}},
      {{5000, 5000}, {10000, 10000}, {4096, 4096}},  // two pixels a point
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CappedWindowSize(c.points, c.pixels), c.want) << c.points.width << "x" << c.points.height;
  }
}

// The frame as drawn, the picture's size in the window, and the whole factors expected across and
// down.
struct MagnificationCase {
  int frameWidth, frameHeight, pictureWidth, pictureHeight;
  Magnification expected;
};

void PrintTo(const MagnificationCase& c, std::ostream* out) {
  *out << c.frameWidth << "x" << c.frameHeight << " to " << c.pictureWidth << "x" << c.pictureHeight;
}

class Sharp : public testing::TestWithParam<MagnificationCase> {};

// Each axis is rounded up by itself: 320 to 960 is exactly 3, while 400 to 720 is 1.8 and becomes
// 2. At 20000x15000 that would give 63 and 38, so there the bound decides, and 12 by 10 comes out.
TEST_P(Sharp, WholeMultipleAtOrAboveThePictureAndBounded) {
  const MagnificationCase& c = GetParam();
  const Magnification m = SharpMagnification(c.frameWidth, c.frameHeight, c.pictureWidth, c.pictureHeight);
  EXPECT_EQ(m.x, c.expected.x);
  EXPECT_EQ(m.y, c.expected.y);
  // Factors cannot go below 1, so a frame that is itself over the limit is allowed its own size.
  // The product is taken in 64 bits so that factors far too large fail here instead of
  // overflowing.
  EXPECT_LE(int64_t(c.frameWidth) * m.x * c.frameHeight * m.y,
            std::max<int64_t>(kMaxSharpPixels, c.frameWidth * c.frameHeight));
}

// 256-colour frames are 320 pixels by 400 lines, text frames 720 by 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sharp,
    testing::Values(MagnificationCase{320, 400, 960, 720, {3, 2}},  // the default window: rows 800 down to 720
                    MagnificationCase{720, 400, 960, 720, {2, 2}}, MagnificationCase{320, 400, 1280, 960, {4, 3}},
                    MagnificationCase{320, 400, 1440, 1080, {5, 3}},
                    MagnificationCase{320, 400, 320, 240, {1, 1}},        // smaller than the frame: smooth only
                    MagnificationCase{720, 400, 2880, 2160, {4, 6}},      // 4K
                    MagnificationCase{320, 400, 20000, 15000, {12, 10}},  // a huge window stays bounded
                    MagnificationCase{0, 0, 960, 720, {1, 1}}));

}  // namespace
