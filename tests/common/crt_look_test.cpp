// The CRT look: scan lines where the picture has rows enough to show them,
// none where it has not, a soft grille of colour stripes, and a pattern that
// multiplies a picture as Apply does.
#include "app/common/crt_look.h"
#include "app/common/wide_vectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <set>
#include <utility>

namespace {

uint32_t Channel(uint32_t pixel, int c) { return pixel >> (16 - 8 * c) & 0xFF; }

struct SizeCase {
  int width, height;
  bool lines;  // whether the scan lines show
};

TEST(CrtLook, ScanLinesShowWhereTheRowsAreEnoughAndFadeWhereTheyAreNot) {
  const SizeCase cases[] = {{320, 240, false}, {640, 400, false}, {960, 720, true}, {1600, 1200, true},
                            {1920, 1440, true}, {7, 3, false}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CrtLook look(c.width, c.height);
    const std::vector<uint32_t> pattern = look.Pattern();
    ASSERT_EQ(pattern.size(), size_t(c.width) * size_t(c.height));
    std::set<uint32_t> rowGreens;  // the green of column 1, a green stripe, down the picture
    for (int y = 0; y < c.height; ++y) rowGreens.insert(Channel(pattern[size_t(y) * c.width + 1], 1));
    EXPECT_EQ(rowGreens.size() > 1, c.lines);
    EXPECT_EQ(*rowGreens.rbegin(), 255u) << "the middle of a scan line keeps its stripe's colour whole";
  }
  // Three rows a scan line at 1200: the middle one bright, those around it darker, again and again.
  const std::vector<uint32_t> tall = CrtLook(3, 1200).Pattern();
  for (int line = 0; line < 400; ++line) {
    const uint32_t top = tall[size_t(3 * line) * 3], middle = tall[size_t(3 * line + 1) * 3],
                   bottom = tall[size_t(3 * line + 2) * 3];
    EXPECT_GT(Channel(middle, 0), Channel(top, 0) + 40) << line;
    EXPECT_EQ(top, bottom) << line;
    EXPECT_EQ(top, tall[0]) << line;
  }
}

TEST(CrtLook, TheGrilleIsRedGreenAndBlueStripesAndSoft) {
  const std::vector<uint32_t> pattern = CrtLook(6, 240).Pattern();  // no scan lines at 240
  for (int x = 0; x < 6; ++x) {
    for (int c = 0; c < 3; ++c) {
      const uint32_t value = Channel(pattern[size_t(x)], c);
      if (x % 3 == c) {
        EXPECT_EQ(value, 255u) << x << " " << c;
      } else {
        EXPECT_GT(value, 200u) << "soft: " << x << " " << c;
        EXPECT_LT(value, 245u) << "seen: " << x << " " << c;
      }
    }
  }
  // The whole look keeps most of the light at a window's size.
  const std::vector<uint32_t> window = CrtLook(1440, 1080).Pattern();
  double sum = 0;
  for (uint32_t p : window) sum += Channel(p, 0) + Channel(p, 1) + Channel(p, 2);
  const double mean = sum / (3 * 255.0 * double(window.size()));
  EXPECT_GT(mean, 0.7);
  EXPECT_LT(mean, 0.9);
}

TEST(CrtLook, ApplyMultipliesByThePatternWithinItsSizeOnly) {
  const int width = 5, height = 900, pitch = 7;
  const CrtLook look(width, height);
  const std::vector<uint32_t> pattern = look.Pattern();
  struct Fill {
    uint32_t colour;
    bool isPattern;  // white becomes the pattern; else checked channel by channel
  };
  for (const Fill fill : {Fill{0x00FFFFFF, true}, Fill{0x00000000, false}, Fill{0x00806040, false}}) {
    std::vector<uint32_t> pixels(size_t(pitch) * height, fill.colour);
    look.Apply(pixels.data(), size_t(pitch));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const uint32_t p = pixels[size_t(y) * pitch + x];
        if (x >= width) {
          ASSERT_EQ(p, fill.colour) << "beyond the width, at " << x << "," << y;
          continue;
        }
        const uint32_t factor = pattern[size_t(y) * width + x];
        if (fill.isPattern) {
          ASSERT_EQ(p | 0xFF000000, factor) << x << "," << y;
        }
        for (int c = 0; c < 3; ++c) {
          const double expected = Channel(fill.colour, c) * Channel(factor, c) / 255.0;
          ASSERT_NEAR(Channel(p, c), expected, 1.5) << x << "," << y << " channel " << c;
        }
        ASSERT_EQ(p >> 24, 0u);
      }
    }
  }
}

#if MUD_WIDE_VECTORS
// The processor's wide vectors, where it has them, give the 128-bit loop's bits.
TEST(CrtLook, IsTheSameWithoutTheWideVectors) {
  for (const std::pair<int, int>& size : {std::pair{960, 720}, std::pair{1443, 1080}}) {
    const int width = size.first, height = size.second;
    const CrtLook look(width, height);
    std::vector<uint32_t> picture(size_t(width) * height);
    std::srand(5);
    for (uint32_t& p : picture) p = uint32_t(std::rand()) & 0xFFFFFF;
    auto laid = [&](bool wide) {
      AllowWideVectors(wide);
      std::vector<uint32_t> pixels = picture;
      look.Apply(pixels.data(), size_t(width));
      AllowWideVectors(true);
      return pixels;
    };
    EXPECT_TRUE(laid(true) == laid(false)) << width << "x" << height;
  }
}
#endif

}  // namespace
