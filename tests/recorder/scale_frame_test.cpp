// Scaling frames to the video's size: whole-number blocks, then area averaging.
#include "app/scale_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct AxisCase {
  int size, outSize;
  bool exact;
};

void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.size << " to " << c.outSize; }

class Axis : public testing::TestWithParam<AxisCase> {};

TEST_P(Axis, CoversEverySourcePixelByItsArea) {
  const AxisCase& c = GetParam();
  FrameScaler::Axis axis = ScaleAxis(c.size, c.outSize);
  EXPECT_EQ(axis.exact, c.exact);
  ASSERT_EQ(axis.first.size(), size_t(c.outSize) + 1);
  std::vector<double> coverage(c.size);
  int previous = 0;
  for (int o = 0; o < c.outSize; ++o) {
    uint32_t sum = 0;
    for (size_t t = axis.first[o]; t < axis.first[o + 1]; ++t) {
      const FrameScaler::Tap& tap = axis.taps[t];
      ASSERT_GE(tap.source, previous);
      ASSERT_LT(tap.source, c.size);
      previous = tap.source;
      sum += tap.weight;
      coverage[tap.source] += tap.weight / 65536.0;
    }
    EXPECT_EQ(sum, 65536u) << "output " << o;
  }
  // Each source pixel is outSize / size outputs' worth.
  for (int s = 0; s < c.size; ++s) EXPECT_NEAR(coverage[s], double(c.outSize) / c.size, 1e-3) << "source " << s;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Axis,
                         testing::Values(AxisCase{320, 1600, true}, AxisCase{400, 1200, true}, AxisCase{320, 320, true},
                                         AxisCase{720, 1600, false}, AxisCase{400, 240, false},
                                         AxisCase{720, 320, false}, AxisCase{400, 2880, false}));

// A ScanOut-like image of random colours; graphics images have pixels two dots wide.
Image RandomImage(int width, unsigned seed) {
  const int dots = width == kGraphicsImageWidth ? 2 : 1;
  Image image{width, kScanLines, dots, std::vector<uint32_t>(size_t(width) * kScanLines)};
  std::srand(seed);
  for (size_t i = 0; i < image.pixels.size(); i += dots) {
    uint32_t colour = uint32_t(std::rand()) & 0xFFFFFF;
    std::fill_n(&image.pixels[i], dots, colour);
  }
  return image;
}

TEST(FrameScaler, GraphicsFramesBecomeWholeBlocks) {
  Image source = RandomImage(kGraphicsImageWidth, 1), out;
  FrameScaler(1600, 1200).Scale(source, out);
  ASSERT_EQ(out.width, 1600);
  ASSERT_EQ(out.height, 1200);
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      ASSERT_EQ(out.pixels[size_t(y) * 1600 + x], source.pixels[size_t(y / 3) * 640 + x / 5 * 2]) << x << "," << y;
    }
  }
}

TEST(FrameScaler, TextDotsAreDoubledThenBlendedOnlyAtTheirEdges) {
  // 720 dots doubled to 1440, spread over 1600: output x covers doubled dots
  // [x * 1440 / 1600, (x + 1) * 1440 / 1600).
  Image source = RandomImage(kTextImageWidth, 2), out;
  FrameScaler(1600, 1200).Scale(source, out);
  int blended = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const int left = x * 1440 / 1600 / 2, right = ((x + 1) * 1440 - 1) / 1600 / 2;
      const uint32_t a = source.pixels[size_t(y / 3) * 720 + left], b = source.pixels[size_t(y / 3) * 720 + right];
      const uint32_t p = out.pixels[size_t(y) * 1600 + x];
      if (left == right) {
        ASSERT_EQ(p, a) << x << "," << y;
        continue;
      }
      ++blended;
      for (int shift : {0, 8, 16}) {
        const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF, cp = p >> shift & 0xFF;
        ASSERT_GE(cp, std::min(ca, cb)) << x << "," << y;
        ASSERT_LE(cp, std::max(ca, cb)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(blended, 0);
}

struct UniformCase {
  int sourceWidth, width, height;
};

void PrintTo(const UniformCase& c, std::ostream* out) { *out << c.sourceWidth << " to " << c.width << "x" << c.height; }

class Uniform : public testing::TestWithParam<UniformCase> {};

TEST_P(Uniform, ColourStaysTheSame) {
  const UniformCase& c = GetParam();
  Image source{c.sourceWidth, kScanLines, c.sourceWidth == kGraphicsImageWidth ? 2 : 1,
               std::vector<uint32_t>(size_t(c.sourceWidth) * kScanLines, 0x7F30C1)};
  Image out;
  FrameScaler(c.width, c.height).Scale(source, out);
  ASSERT_EQ(out.pixels.size(), size_t(c.width) * c.height);
  EXPECT_TRUE(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint32_t p) { return p == 0x7F30C1; }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Uniform,
                         testing::Values(UniformCase{640, 320, 240}, UniformCase{720, 320, 240},
                                         UniformCase{720, 1600, 1200}, UniformCase{640, 1024, 768},
                                         UniformCase{720, 3840, 2880}));

}  // namespace
