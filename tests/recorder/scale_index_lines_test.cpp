// Frames kept as colour indices scale to exactly what their dots scale to,
// at every kind of size: tripled (the window's 960 x 720), nine outputs from
// two pixels (1440 x 1080), whole rows, blends of two lines and of more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/common/scale_frame.h"
#include "app/common/wide_vectors.h"

namespace {

// A frame as the machine keeps it for a sink of index lines: random rows,
// most drawn twice, one stretched over seven lines, a blanked band, and the
// colours changed twice on the way down (as a DAC written while the frame
// is drawn), the last table `shift` entries turned.
Image IndexedFrame(unsigned seed, int shift = 0) {
  Image image;
  image.width = kGraphicsImageWidth;
  image.height = kScanLines;
  image.dotsPerPixel = 2;
  image.indices.resize(size_t(kScreenWidth) * kScanLines);
  image.lineColours.resize(kScanLines);
  image.repeats.assign(kScanLines, 0);
  std::srand(seed);
  for (uint8_t& i : image.indices) i = uint8_t(std::rand());
  image.colours.resize(4 * 256);
  for (size_t c = 0; c < 3 * 256; ++c) image.colours[c] = uint32_t(std::rand()) & 0xFFFFFF;
  std::rotate(image.colours.begin() + 512, image.colours.begin() + 512 + shift, image.colours.begin() + 768);
  for (int y = 0; y < kScanLines; ++y) {
    const bool stretched = y > 120 && y < 128, blanked = y >= 300 && y < 320;
    image.repeats[size_t(y)] = (y % 2 == 1 && !(y > 100 && y < 200)) || stretched || (blanked && y > 300);
    image.lineColours[size_t(y)] = blanked ? 3 : y < 150 ? 0 : y < 250 ? 1 : 2;  // table 3 is black
  }
  image.lineColours[101] = image.lineColours[100];  // a repeat is of its head's colours
  return image;
}

Image DotsOf(const Image& indexed) {
  Image dots{indexed.width, indexed.height, indexed.dotsPerPixel, {}, indexed.repeats, 0};
  dots.pixels.resize(size_t(dots.width) * dots.height);
  for (int y = 0; y < dots.height; ++y) {
    const uint32_t* line = RgbLine(indexed, y, &dots.pixels[size_t(y) * dots.width]);
    EXPECT_EQ(line, &dots.pixels[size_t(y) * dots.width]);
  }
  return dots;
}

struct Size {
  int width, height;
};
void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class IndexedScale : public testing::TestWithParam<Size> {};

TEST_P(IndexedScale, IsTheScaleOfItsDots) {
  const Size s = GetParam();
  const Image indexed = IndexedFrame(3);
  Image fromIndices, fromDots;
  FrameScaler(s.width, s.height).Scale(indexed, fromIndices);
  FrameScaler(s.width, s.height).Scale(DotsOf(indexed), fromDots);
  ASSERT_EQ(fromIndices.pixels.size(), size_t(s.width) * s.height);
  EXPECT_TRUE(fromIndices.pixels == fromDots.pixels);
}

// The colours turned and a few rows drawn anew: the rows of the lines that
// changed are drawn again, over the frame before, as a whole scale of the
// new frame's dots draws them.
TEST_P(IndexedScale, ChangesDrawnOverTheFrameBeforeAreTheWholeScale) {
  const Size s = GetParam();
  const Image first = IndexedFrame(3);
  Image second = IndexedFrame(3, 1);  // the bottom third's colours turned
  std::fill_n(&second.indices[size_t(40) * kScreenWidth], kScreenWidth, uint8_t(7));
  std::vector<uint8_t> changed(kScanLines, 0);
  const Image before = DotsOf(first), after = DotsOf(second);
  for (int y = 0; y < kScanLines; ++y) {
    const size_t at = size_t(y) * size_t(after.width);
    changed[size_t(y)] = !std::equal(&after.pixels[at], &after.pixels[at] + after.width, &before.pixels[at]);
  }
  ASSERT_EQ(changed[40], 1);
  ASSERT_EQ(changed[60], 0);
  ASSERT_EQ(changed[260], 1);
  FrameScaler scaler(s.width, s.height);
  std::vector<uint32_t> out(size_t(s.width) * s.height);
  scaler.ScaleChanges(first, std::vector<uint8_t>(kScanLines, 1), out.data(), size_t(s.width));
  scaler.ScaleChanges(second, changed, out.data(), size_t(s.width));
  Image whole;
  FrameScaler(s.width, s.height).Scale(after, whole);
  EXPECT_TRUE(out == whole.pixels);
}

#if MUD_WIDE_VECTORS
// The processor's wide vectors, where it has them, draw what the 128-bit
// loops draw: from indices and from dots, whole and streamed past the caches.
TEST_P(IndexedScale, IsTheSameWithoutTheWideVectors) {
  const Size s = GetParam();
  const Image indexed = IndexedFrame(5), dots = DotsOf(indexed);
  auto scaled = [&](const Image& source, bool wide) {
    AllowWideVectors(wide);
    Image out;
    FrameScaler(s.width, s.height).Scale(source, out);
    AllowWideVectors(true);
    return out.pixels;
  };
  EXPECT_TRUE(scaled(indexed, true) == scaled(indexed, false));
  EXPECT_TRUE(scaled(dots, true) == scaled(dots, false));
}
#endif

INSTANTIATE_TEST_SUITE_P(Sizes, IndexedScale,
                         testing::Values(Size{960, 720}, Size{1440, 1080}, Size{1600, 1200}, Size{1280, 960},
                                         Size{400, 300}, Size{333, 250}, Size{320, 240}, Size{1920, 1440}));

}  // namespace
