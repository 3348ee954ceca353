/*
 * Sorts pixels by hue into twelve bands and finds the fullest, with the mean colour of its pixels.
 * Counting, averaging and the later membership test share one classifier, so they agree on every
 * pixel.
 */
#include "convert/hue_band.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kBands = 12, kBandDegrees = 360 / kBands;
constexpr int kLeastChroma = 32;       // of 255: below it a pixel is grey
constexpr double kFewestPixels = 0.1;  // a band must hold this much of the picture
constexpr const char* kNames[kBands] = {"red",  "orange", "yellow", "yellow-green", "green",   "spring green",
                                        "cyan", "azure",  "blue",   "violet",       "magenta", "rose"};

// The band of a pixel's hue, centred on 0, 30, ... degrees; -1 for a grey.
int BandOf(Rgb p) {
  const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b}), chroma = high - low;
  if (chroma < kLeastChroma) return -1;
  double hue;
  // Adding 6 before fmod keeps hues just below red positive: -0.5 becomes 5.5, which is 330
  // degrees.
  if (high == p.r) hue = 60.0 * std::fmod(double(p.g - p.b) / chroma + 6, 6);
  else if (high == p.g) hue = 60.0 * (double(p.b - p.r) / chroma + 2);
  else hue = 60.0 * (double(p.r - p.g) / chroma + 4);
  // Half a band is added so that bands centre on their hue: 350 becomes 365, wraps to 5 and lands
  // in band 0.
  return int(std::fmod(hue + kBandDegrees / 2.0, 360) / kBandDegrees) % kBands;
}

}  // namespace

std::optional<HueBand> MostCommonHueBand(const std::vector<Rgb>& pixels) {
  std::array<size_t, kBands> counts{};
  for (Rgb p : pixels) {
    if (int band = BandOf(p); band >= 0) ++counts[size_t(band)];
  }
  const size_t best = size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
  // The empty check is needed because 0 < 0 is false and the mean would divide by zero.
  if (pixels.empty() || double(counts[best]) < kFewestPixels * double(pixels.size())) return std::nullopt;
  HueBand band;
  const int centre = int(best) * kBandDegrees;
  // Red, centred on 0, runs from 345 to 15.
  band.from = (centre - kBandDegrees / 2 + 360) % 360;
  band.to = centre + kBandDegrees / 2;
  band.name = kNames[best];
  double r = 0, g = 0, b = 0;
  for (Rgb p : pixels) {
    if (BandOf(p) != int(best)) continue;
    r += p.r, g += p.g, b += p.b;
  }
  const double n = double(counts[best]);
  band.mean = {uint8_t(std::lround(r / n)), uint8_t(std::lround(g / n)), uint8_t(std::lround(b / n))};
  band.share = n / double(pixels.size());
  return band;
}

bool InBand(const HueBand& band, Rgb pixel) {
  // Recovers the band's number from its lower edge: 345 + 15 wraps to 0.
  return BandOf(pixel) == (band.from + kBandDegrees / 2) % 360 / kBandDegrees;
}
