// Scaling frames to another size: whole-number blocks at or above it, then
// area averaging down.
#include "app/common/scale_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A frame scaled whole to width x height.
Image Scaled(const Image& source, int width, int height) {
  Image out;
  FrameScaler(width, height).Scale(source, out);
  return out;
}

// A ScanOut-like image of random colours; graphics images have pixels two dots wide.
Image RandomImage(int width, unsigned seed) {
  const int dots = width == kGraphicsImageWidth ? 2 : 1;
  Image image{width, kScanLines, dots, std::vector<uint32_t>(size_t(width) * kScanLines), {}, 0};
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

TEST(FrameScaler, TextDotsAreTripledThenBlendedOnlyAtTheirEdges) {
  // 720 dots tripled to 2160, the whole multiple at or above 1600, then
  // shrunk to 1600: output x covers tripled dots [x * 2160 / 1600, (x + 1) * 2160 / 1600).
  Image source = RandomImage(kTextImageWidth, 2), out;
  FrameScaler(1600, 1200).Scale(source, out);
  int blended = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const int left = x * 2160 / 1600 / 3, right = ((x + 1) * 2160 - 1) / 1600 / 3;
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
               std::vector<uint32_t>(size_t(c.sourceWidth) * kScanLines, 0x7F30C1), {}, 0};
  const Image out = Scaled(source, c.width, c.height);
  ASSERT_EQ(out.pixels.size(), size_t(c.width) * c.height);
  EXPECT_TRUE(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint32_t p) { return p == 0x7F30C1; }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Uniform,
                         testing::Values(UniformCase{640, 320, 240}, UniformCase{720, 320, 240},
                                         UniformCase{720, 1600, 1200}, UniformCase{640, 1024, 768},
                                         UniformCase{720, 3840, 2880}));

}  // namespace

// The area average computed directly in floating point: source pixel s of
// `size`, repeated `repeat` times, covers [s * repeat, (s + 1) * repeat) of
// the intermediate; output o covers [o, o + 1) * size * repeat / outSize.
std::vector<std::vector<double>> AreaWeights(int size, int outSize) {
  const int repeat = (outSize + size - 1) / size;
  const double span = double(size) * repeat / outSize;
  std::vector<std::vector<double>> weights(outSize, std::vector<double>(size, 0));
  for (int o = 0; o < outSize; ++o) {
    for (int s = 0; s < size; ++s) {
      const double overlap = std::min((o + 1) * span, double(s + 1) * repeat) - std::max(o * span, double(s) * repeat);
      if (overlap > 0) weights[o][s] = overlap / span;
    }
  }
  return weights;
}

struct WindowCase {
  int sourceWidth, width, height;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.sourceWidth << " to " << c.width << "x" << c.height; }

class WindowSizes : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowSizes, MatchTheAreaAverageWithinARoundingStep) {
  const WindowCase& c = GetParam();
  const Image source = RandomImage(c.sourceWidth, 3);
  const Image out = Scaled(source, c.width, c.height);
  const int dots = source.dotsPerPixel, pixels = source.PixelWidth();
  const auto columns = AreaWeights(pixels, c.width), rows = AreaWeights(kScanLines, c.height);
  int worst = 0;
  for (int y = 0; y < c.height; y += 7) {
    for (int x = 0; x < c.width; x += 5) {
      for (int shift : {0, 8, 16}) {
        double expected = 0;
        for (int sy = 0; sy < kScanLines; ++sy) {
          if (rows[y][sy] == 0) continue;
          for (int sx = 0; sx < pixels; ++sx) {
            if (columns[x][sx] == 0) continue;
            expected += rows[y][sy] * columns[x][sx] *
                        double(source.pixels[size_t(sy) * c.sourceWidth + sx * dots] >> shift & 0xFF);
          }
        }
        const int actual = int(out.pixels[size_t(y) * c.width + x] >> shift & 0xFF);
        worst = std::max(worst, std::abs(actual - int(std::lround(expected))));
      }
    }
  }
  EXPECT_LE(worst, 2);
}

// Window sizes: both stages on the CPU, blends of two lines and of two columns.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizes,
                         testing::Values(WindowCase{640, 960, 720}, WindowCase{640, 1440, 1080},
                                         WindowCase{720, 960, 720}, WindowCase{720, 1440, 1080},
                                         WindowCase{640, 333, 250}));

namespace {

// A frame drawn into the same memory after another: only the rows of the
// changed lines are written, and the result is what scaling the new frame
// whole gives, at every kind of size (exact rows, blends of two lines, of
// more), whichever lines turn equal to their neighbours or stop being so.
class Changes : public testing::TestWithParam<WindowCase> {};

// A ScanOut-like frame: in the 256-colour mode each row drawn twice.
Image RowsDrawnTwice(int width, unsigned seed) {
  Image image = RandomImage(width, seed);
  if (image.dotsPerPixel == 2) {
    for (int y = 1; y < kScanLines; y += 2) {
      std::copy_n(&image.pixels[size_t(y - 1) * width], width, &image.pixels[size_t(y) * width]);
    }
  }
  return image;
}

void SetLine(Image& image, int y, const Image& from, int fromY) {
  std::copy_n(&from.pixels[size_t(fromY) * image.width], image.width, &image.pixels[size_t(y) * image.width]);
}

std::vector<uint8_t> LinesThatDiffer(const Image& a, const Image& b) {
  std::vector<uint8_t> changed(size_t(a.height));
  for (int y = 0; y < a.height; ++y) {
    changed[size_t(y)] = !std::equal(&a.pixels[size_t(y) * a.width], &a.pixels[size_t(y + 1) * a.width],
                                     &b.pixels[size_t(y) * b.width]);
  }
  return changed;
}

TEST_P(Changes, RedrawOnlyTheChangedRowsAndMatchAWholeScale) {
  const WindowCase& c = GetParam();
  const Image first = RowsDrawnTwice(c.sourceWidth, 5), other = RandomImage(c.sourceWidth, 6);
  Image second = first;
  SetLine(second, 10, other, 10);    // one line of a pair
  SetLine(second, 50, other, 50);    // a pair together
  SetLine(second, 51, other, 50);
  SetLine(second, 201, second, 200);  // equal to the line above, now
  SetLine(second, 399, other, 399);  // the last
  Image third = second;
  SetLine(third, 200, other, 200);  // the line that 201 equalled: 201 is its own again
  SetLine(third, 10, first, 10);    // back as it was

  FrameScaler scaler(c.width, c.height);
  std::vector<uint32_t> out(size_t(c.width) * c.height, 0xABCDEF);
  scaler.ScaleChanges(first, std::vector<uint8_t>(kScanLines, 1), out.data(), size_t(c.width));
  const Image* previous = &first;
  for (const Image* frame : {&second, &third, &third}) {
    Image whole, before;
    FrameScaler(c.width, c.height).Scale(*frame, whole);
    FrameScaler(c.width, c.height).Scale(*previous, before);
    scaler.ScaleChanges(*frame, LinesThatDiffer(*previous, *frame), out.data(), size_t(c.width));
    ASSERT_EQ(out, whole.pixels);
    std::vector<bool> written(size_t(c.height));
    for (const FrameScaler::Rows& run : scaler.Written()) {
      ASSERT_LT(run.begin, run.end);
      for (int y = run.begin; y < run.end; ++y) written[size_t(y)] = true;
    }
    int count = 0;
    for (int y = 0; y < c.height; ++y) {
      count += written[size_t(y)];
      const bool differs = !std::equal(&whole.pixels[size_t(y) * c.width], &whole.pixels[size_t(y + 1) * c.width],
                                       &before.pixels[size_t(y) * c.width]);
      EXPECT_TRUE(!differs || written[size_t(y)]) << "row " << y << " changed, not reported";
    }
    // A few lines changed: a few rows each (at most three source lines an output row).
    EXPECT_LE(count, frame == previous ? 0 : 8 * (c.height + kScanLines - 1) / kScanLines + 16);
    previous = frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Changes,
                         testing::Values(WindowCase{640, 960, 720}, WindowCase{640, 1440, 1080},
                                         WindowCase{640, 1600, 1200}, WindowCase{720, 960, 720},
                                         WindowCase{720, 1440, 1080}, WindowCase{640, 333, 250}));

// Two-line blends give the same bits on every processor and every path:
// the vector ones (four pixels at a time; a graphics frame's pixels blended
// before they are tripled) and the plain one (the rest of a row) all
// compute a * w + b * (256 - w) with w the first tap's weight in 1/256.
// Columns here are whole blocks, so that output x shows source pixel
// x * pixels / width of the two lines.
class RowBlends : public testing::TestWithParam<WindowCase> {};

TEST_P(RowBlends, AreTheSameBitsInEveryColumn) {
  const WindowCase& c = GetParam();
  const int height = kScanLines;
  const Image source = c.sourceWidth == kGraphicsImageWidth ? RowsDrawnTwice(c.sourceWidth, 4) : [&] {
    Image odd{c.sourceWidth, height, 1, std::vector<uint32_t>(size_t(c.sourceWidth) * height), {}, 0};
    std::srand(4);
    for (uint32_t& p : odd.pixels) p = uint32_t(std::rand()) & 0xFFFFFF;
    return odd;
  }();
  const Image out = Scaled(source, c.width, c.height);
  const FrameScaler::Axis rows = ScaleAxis(height, c.height);
  ASSERT_TRUE(ScaleAxis(source.PixelWidth(), c.width).exact);
  int blended = 0;
  for (int y = 0; y < c.height; ++y) {
    const FrameScaler::Tap* tap = &rows.taps[rows.first[y]];
    if (rows.first[y + 1] - rows.first[y] != 2) continue;
    ++blended;
    const uint32_t w = MixWeight(tap[0].weight);
    for (int x = 0; x < c.width; ++x) {
      const size_t dot = size_t(x) * source.PixelWidth() / c.width * source.dotsPerPixel;
      const uint32_t a = source.pixels[size_t(tap[0].source) * c.sourceWidth + dot];
      const uint32_t b = source.pixels[size_t(tap[1].source) * c.sourceWidth + dot];
      uint32_t expected = 0;
      for (int shift : {0, 8, 16}) {
        expected |= ((w * (a >> shift & 0xFF) + (256 - w) * (b >> shift & 0xFF) + 128) >> 8) << shift;
      }
      ASSERT_EQ(out.pixels[size_t(y) * c.width + x], expected) << x << "," << y;
    }
  }
  EXPECT_GT(blended, 100);
}

// 321 dots doubled to 642: rows end in two pixels of the plain path; 320
// pixels tripled (blended, then tripled), and six times (tripled twice over).
INSTANTIATE_TEST_SUITE_P(Sizes, RowBlends,
                         testing::Values(WindowCase{321, 642, 333}, WindowCase{640, 960, 720},
                                         WindowCase{640, 960, 333}, WindowCase{640, 1920, 1080}));

// Two-column blends give the same bits whichever path a width takes (the
// text mode's three dots to four, two pixels to nine, blocks, the plain
// one): output x is the column taps' a * w + b * (256 - w), w the first
// tap's weight in 1/256, or the one pixel it covers. Every line of the
// source is the same, so each output row is the widened line.
class ColumnBits : public testing::TestWithParam<WindowCase> {};

TEST_P(ColumnBits, AreTheTwoTapBlendOfEveryColumn) {
  const WindowCase& c = GetParam();
  Image source = RandomImage(c.sourceWidth, 9);
  for (int y = 1; y < kScanLines; ++y) SetLine(source, y, source, 0);
  const Image out = Scaled(source, c.width, c.height);
  const FrameScaler::Axis columns = ScaleAxis(source.PixelWidth(), c.width);
  ASSERT_TRUE(columns.pairs);
  for (int x = 0; x < c.width; ++x) {
    const FrameScaler::Tap* tap = &columns.taps[columns.first[x]];
    const uint32_t a = source.pixels[size_t(tap[0].source) * source.dotsPerPixel];
    uint32_t expected = a;
    if (columns.first[x + 1] - columns.first[x] == 2) {
      const uint32_t b = source.pixels[size_t(tap[1].source) * source.dotsPerPixel], w = MixWeight(tap[0].weight);
      expected = 0;
      for (int shift : {0, 8, 16}) {
        expected |= ((w * (a >> shift & 0xFF) + (256 - w) * (b >> shift & 0xFF) + 128) >> 8) << shift;
      }
    }
    for (int y = 0; y < c.height; y += c.height - 1) {
      ASSERT_EQ(out.pixels[size_t(y) * c.width + x], expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ColumnBits,
                         testing::Values(WindowCase{720, 960, 720}, WindowCase{720, 960, 300},
                                         WindowCase{720, 961, 720}, WindowCase{720, 1920, 1080},
                                         WindowCase{720, 480, 360}, WindowCase{640, 1440, 1080},
                                         WindowCase{640, 500, 375}));

// Where both axes blend two taps, a row between two lines is the blend of
// the two lines each blended across: columns first, then rows, each rounded
// as Mix rounds; whichever path a size takes (two pixels to nine, the text
// mode's three dots to four, the plain one).
class BothAxes : public testing::TestWithParam<WindowCase> {};

TEST_P(BothAxes, BlendTheColumnsThenTheRows) {
  const WindowCase& c = GetParam();
  const Image source = RandomImage(c.sourceWidth, 11);
  const Image out = Scaled(source, c.width, c.height);
  const FrameScaler::Axis columns = ScaleAxis(source.PixelWidth(), c.width), rows = ScaleAxis(kScanLines, c.height);
  ASSERT_TRUE(columns.pairs && rows.pairs);
  auto mix = [](uint32_t a, uint32_t b, const FrameScaler::Tap* tap, ptrdiff_t taps) {
    if (taps == 1) return a;
    const uint32_t w = MixWeight(tap[0].weight);
    uint32_t mixed = 0;
    for (int shift : {0, 8, 16}) mixed |= ((w * (a >> shift & 0xFF) + (256 - w) * (b >> shift & 0xFF) + 128) >> 8) << shift;
    return mixed;
  };
  auto across = [&](int line, int x) {
    const FrameScaler::Tap* tap = &columns.taps[columns.first[x]];
    const ptrdiff_t taps = ptrdiff_t(columns.first[x + 1] - columns.first[x]);
    const uint32_t* dots = &source.pixels[size_t(line) * size_t(source.width)];
    return mix(dots[size_t(tap[0].source * source.dotsPerPixel)],
               dots[size_t(tap[taps - 1].source * source.dotsPerPixel)], tap, taps);
  };
  int blended = 0;
  for (int y = 0; y < c.height; ++y) {
    const FrameScaler::Tap* tap = &rows.taps[rows.first[y]];
    const ptrdiff_t taps = ptrdiff_t(rows.first[y + 1] - rows.first[y]);
    blended += taps == 2;
    for (int x = 0; x < c.width; ++x) {
      const uint32_t expected = mix(across(tap[0].source, x), across(tap[taps - 1].source, x), tap, taps);
      ASSERT_EQ(out.pixels[size_t(y) * c.width + x], expected) << x << "," << y;
    }
  }
  EXPECT_GT(blended, 100);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BothAxes,
                         testing::Values(WindowCase{640, 1440, 1080}, WindowCase{720, 960, 720},
                                         WindowCase{640, 500, 375}));

TEST(FrameScaler, ANewSizeOfFrameIsDrawnWhole) {
  FrameScaler scaler(960, 720);
  std::vector<uint32_t> out(960 * 720);
  scaler.ScaleChanges(RandomImage(kGraphicsImageWidth, 7), std::vector<uint8_t>(kScanLines, 1), out.data(), 960);
  const Image text = RandomImage(kTextImageWidth, 8);
  scaler.ScaleChanges(text, std::vector<uint8_t>(kScanLines, 0), out.data(), 960);  // nothing said to change
  Image whole;
  FrameScaler(960, 720).Scale(text, whole);
  EXPECT_EQ(out, whole.pixels);
  ASSERT_EQ(scaler.Written().size(), 1u);
  EXPECT_EQ(scaler.Written()[0].begin, 0);
  EXPECT_EQ(scaler.Written()[0].end, 720);
}

}  // namespace
