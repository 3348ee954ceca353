// The hue bands of the pulse scene's default: which band a colour is in, at
// the edges and around red, and the band chosen from a picture's pixels.
#include "convert/hue_band.h"

#include <gtest/gtest.h>

namespace {

// Expands runs of a colour and its count into a flat list, so the counts in the cases below read
// directly as pixel numbers.
std::vector<Rgb> Pixels(std::initializer_list<std::pair<Rgb, int>> runs) {
  std::vector<Rgb> pixels;
  for (const auto& [colour, count] : runs) pixels.insert(pixels.end(), size_t(count), colour);
  return pixels;
}

struct BandCase {
  const char* what;
  std::vector<Rgb> pixels;
  std::optional<std::string> band;
  // Degrees on the hue circle. A band that crosses 0 has from greater than to, as in 345 to 15.
  int from, to;
};

TEST(HueBand, TheBandOfTheMostColouredPixelsGreysLeftOut) {
  const Rgb grey{128, 128, 128}, nearlyGrey{120, 130, 140}, red{200, 20, 20}, blue{20, 40, 200};
  const Rgb redBelowZero{200, 20, 60}, orange{200, 110, 20};  // 348 and 30 degrees
  // Five blue pixels in a hundred are too few to give a band. In the last case red wins with 20 +
  // 20 = 40 pixels against orange's 30, which neither half of red could do alone.
  const BandCase cases[] = {
      {"greys only", Pixels({{grey, 90}, {nearlyGrey, 10}}), std::nullopt, 0, 0},
      {"greys and a little blue", Pixels({{grey, 95}, {blue, 5}}), std::nullopt, 0, 0},
      {"more blue than red, greys the most", Pixels({{grey, 50}, {blue, 30}, {red, 20}}), "blue", 225, 255},
      {"red on both sides of 0 degrees", Pixels({{red, 20}, {redBelowZero, 20}, {orange, 30}}), "red", 345, 15},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<HueBand> band = MostCommonHueBand(c.pixels);
    ASSERT_EQ(band.has_value(), c.band.has_value());
    if (!band) continue;
    EXPECT_EQ(band->name, *c.band);
    EXPECT_EQ(band->from, c.from);
    EXPECT_EQ(band->to, c.to);
  }
}

TEST(HueBand, TheMeanAndShareAreThoseOfTheBandsPixels) {
  // The greens average (30 * 100 + 10 * 200) / 40 = 125, and their blue 10 * 20 / 40 = 5. Greys
  // stay out of the mean but count in the share's total: 40 of 100.
  const std::vector<Rgb> pixels = Pixels({{{0, 100, 0}, 30}, {{0, 200, 20}, 10}, {{128, 128, 128}, 60}});
  const std::optional<HueBand> band = MostCommonHueBand(pixels);
  ASSERT_TRUE(band);
  EXPECT_EQ(band->name, "green");
  EXPECT_EQ((std::array<int, 3>{band->mean.r, band->mean.g, band->mean.b}), (std::array<int, 3>{0, 125, 5}));
  EXPECT_DOUBLE_EQ(band->share, 0.4);
  EXPECT_TRUE(InBand(*band, {10, 250, 40}));
  EXPECT_FALSE(InBand(*band, {128, 128, 128}));
  EXPECT_FALSE(InBand(*band, {0, 200, 200}));  // cyan
}

}  // namespace
