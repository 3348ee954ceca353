#include "convert/fit_image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kW = Picture::kWidth, kH = Picture::kHeight;
constexpr double kScreenHeight = kW * 3.0 / 4;  // in pixel widths
constexpr double kPixelAspect = kScreenHeight / kH;
constexpr double kEpsilon = 1e-9;

struct Tap {
  int source;
  double weight;
};

struct Colour {
  double r = 0, g = 0, b = 0;
  void Add(double w, double cr, double cg, double cb) { r += w * cr, g += w * cg, b += w * cb; }
};

// Output pixel o covers source pixels [start + o * step, start + (o + 1) * step);
// its taps weigh each source pixel by the share of that span it covers, and
// the share outside 0..size is the background's.
std::vector<std::vector<Tap>> AxisTaps(int outSize, double start, double step, int size) {
  std::vector<std::vector<Tap>> taps(outSize);
  for (int o = 0; o < outSize; ++o) {
    const double a = start + o * step, b = a + step;
    for (int s = std::max(0, int(std::floor(a))); s < std::min(size, int(std::ceil(b))); ++s) {
      const double overlap = std::min(b, s + 1.0) - std::max(a, double(s));
      if (overlap > kEpsilon) taps[o].push_back({s, overlap / step});
    }
  }
  return taps;
}

double Uncovered(const std::vector<Tap>& taps) {
  double sum = 0;
  for (const Tap& tap : taps) sum += tap.weight;
  return sum < 1 - 1e-6 ? 1 - sum : 0;
}

}  // namespace

FittedImage FitToScreen(const RgbaImage& image, Fit fit, Rgb background) {
  const int w = image.width, h = image.height;
  if (w == kW && h == kH) fit = Fit::kStretch;
  double xStart = 0, yStart = 0, xStep = double(w) / kW, yStep = double(h) / kH;
  if (fit != Fit::kStretch) {
    // Screen widths per image pixel, with square image pixels.
    const double across = kW / double(w), down = kScreenHeight / h;
    const double scale = fit == Fit::kCover ? std::max(across, down) : std::min(across, down);
    xStep = 1 / scale;
    yStep = kPixelAspect / scale;
    xStart = (w - kW * xStep) / 2;
    yStart = (h - kH * yStep) / 2;
  }
  const auto columns = AxisTaps(kW, xStart, xStep, w), rows = AxisTaps(kH, yStart, yStep, h);

  FittedImage fitted;
  fitted.pixels.resize(kW * kH);
  fitted.upscaled = xStep < 1 - kEpsilon || yStep < 1 - kEpsilon;
  // One source row across the screen's columns, composited; kept for the next
  // output row, which often starts with the same source row.
  std::vector<Colour> across(kW);
  int acrossRow = -1;
  auto sourceRow = [&](int y) {
    if (y == acrossRow) return;
    acrossRow = y;
    const uint8_t* row = &image.rgba[size_t(y) * w * 4];
    for (int x = 0; x < kW; ++x) {
      Colour c;
      for (const Tap& tap : columns[x]) {
        const uint8_t* p = row + size_t(tap.source) * 4;
        const double alpha = p[3] / 255.0;
        if (alpha < 1) fitted.usesBackground = true;
        c.Add(tap.weight, p[0] * alpha + background.r * (1 - alpha), p[1] * alpha + background.g * (1 - alpha),
              p[2] * alpha + background.b * (1 - alpha));
      }
      const double bars = Uncovered(columns[x]);
      c.Add(bars, background.r, background.g, background.b);
      across[x] = c;
    }
  };
  auto channel = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < kH; ++y) {
    std::vector<Colour> sum(kW);
    for (const Tap& tap : rows[y]) {
      sourceRow(tap.source);
      for (int x = 0; x < kW; ++x) sum[x].Add(tap.weight, across[x].r, across[x].g, across[x].b);
    }
    const double bars = Uncovered(rows[y]);
    for (int x = 0; x < kW; ++x) {
      Colour& c = sum[x];
      c.Add(bars, background.r, background.g, background.b);
      if (bars > 0 || Uncovered(columns[x]) > 0) fitted.usesBackground = true;
      fitted.pixels[y * kW + x] = {channel(c.r), channel(c.g), channel(c.b)};
    }
  }
  return fitted;
}
