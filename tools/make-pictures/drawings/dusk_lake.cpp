#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "drawings/drawing.h"
#include "drawings/pictures.h"

namespace {

constexpr int kW = Picture::kWidth;
constexpr int kH = Picture::kHeight;
constexpr double kPi = std::numbers::pi;

// Scene colours use indices 0..127; their reflections in the lake use the
// same index plus 128, a darker, bluer copy.
constexpr int kHorizon = 40;
constexpr int kSunX = 212, kSunY = 26, kSunR = 16;
constexpr uint8_t kSky = 0;   // 0..95, by height above the horizon
constexpr uint8_t kSun = 96;  // 96..103, centre to rim
constexpr uint8_t kFarHills = 104, kNearHills = 105, kCity = 106, kCityLit = 107;
constexpr uint8_t kWindow = 108, kWindowWarm = 109, kBeacon = 110, kStarDim = 111, kStar = 112;
constexpr uint8_t kCloud = 113, kCloudRim = 114, kCloudGlow = 115;
constexpr uint8_t kReflection = 128;

// Rows above the horizon get 64 steps; the darker sky beyond the top, seen
// only in the lake, gets 32.
uint8_t SkyIndex(double height) {
  if (height <= kHorizon) return kSky + std::lround(std::max(height, 0.0) * 63 / kHorizon);
  return kSky + 64 + std::lround(std::min(height - kHorizon, 120.0) * 31 / 120);
}

double SkyHeight(int index) { return index < 64 ? index * kHorizon / 63.0 : kHorizon + (index - 64) * 120 / 31.0; }

void BuildPalette(Picture& p) {
  static constexpr Stop kSkyStops[] = {
      {0, {255, 206, 112}}, {7, {252, 150, 72}}, {17, {228, 88, 88}}, {29, {158, 56, 114}},
      {40, {100, 38, 106}}, {75, {50, 24, 84}},  {160, {12, 12, 38}},
  };
  for (int i = 0; i < 96; ++i) p.palette[kSky + i] = Ramp(kSkyStops, SkyHeight(i));
  for (int i = 0; i < 8; ++i) p.palette[kSun + i] = Mix({255, 252, 226}, {255, 172, 84}, i / 7.0);
  p.palette[kFarHills] = {150, 66, 104};
  p.palette[kNearHills] = {88, 36, 80};
  p.palette[kCity] = {34, 18, 44};
  p.palette[kCityLit] = {120, 52, 72};
  p.palette[kWindow] = {255, 226, 150};
  p.palette[kWindowWarm] = {250, 164, 80};
  p.palette[kBeacon] = {255, 64, 56};
  p.palette[kStarDim] = {176, 150, 196};
  p.palette[kStar] = {255, 244, 236};
  p.palette[kCloud] = {84, 30, 84};
  p.palette[kCloudRim] = {236, 112, 108};
  p.palette[kCloudGlow] = {255, 200, 132};
  for (int i = 0; i < 128; ++i) {
    const Rgb c = Mix(p.palette[i], {14, 24, 56}, 0.4);
    p.palette[kReflection + i] = {uint8_t(c.r * 0.85), uint8_t(c.g * 0.85), uint8_t(c.b * 0.9)};
  }
  // No pixel is drawn in index 0 (the sky at the horizon lies behind the hills),
  // but the wipe after the stretch scene blanks the screen in it: make it the
  // darkest sky, at the top of the picture.
  p.palette[0] = p.palette[kSky + 63];
}

void DrawSkyAndSun(Picture& p) {
  for (int y = 0; y <= kHorizon; ++y)
    for (int x = 0; x < kW; ++x) {
      const double sun = std::hypot(x - kSunX, y - kSunY);
      if (sun <= kSunR) {
        p.At(x, y) = kSun + std::lround(sun / kSunR * 7);
        continue;
      }
      // Warmer sky near the sun, as a glow.
      const double height = (kHorizon - y) * (0.55 + 0.45 * Clamp01((sun - kSunR) / 70));
      p.At(x, y) = SkyIndex(height);
      if (y < 16 && sun > 60) {
        const uint32_t h = Hash(x, y) % 900;
        if (h < 4) p.At(x, y) = kStarDim;
        else if (h < 5) p.At(x, y) = kStar;
      }
    }
}

// Long thin clouds, dark above and lit from below by the low sun.
void DrawClouds(Picture& p) {
  struct Cloud {
    int x, y, halfLength;
    double thickness;
  };
  static constexpr Cloud kClouds[] = {
      {62, 6, 66, 1.7}, {250, 9, 92, 2.0}, {150, 18, 58, 1.3}, {300, 4, 48, 1.3}, {14, 16, 44, 1.1}, {196, 3, 40, 1.0},
  };
  uint32_t seed = 20;
  for (const Cloud& c : kClouds) {
    for (int x = std::max(0, c.x - c.halfLength); x <= std::min(kW - 1, c.x + c.halfLength); ++x) {
      const double u = double(x - c.x) / c.halfLength;
      const double half = c.thickness * std::sqrt(1 - u * u) * (0.6 + 0.6 * Noise(x / 7.0, seed));
      const double mid = c.y + 1.2 * std::sin(x / 17.0 + seed);
      const int top = std::lround(mid - half), bottom = std::lround(mid + half);
      for (int y = std::max(0, top); y <= bottom; ++y)
        p.At(x, y) = y < bottom ? kCloud : std::abs(x - kSunX) < 50 ? kCloudGlow : kCloudRim;
    }
    ++seed;
  }
}

void DrawHills(Picture& p) {
  for (int x = 0; x < kW; ++x) {
    const double valley = 0.45 + 0.55 * Clamp01(std::abs(x - kSunX) / 70.0);
    const int far = kHorizon - std::lround((8 + 11 * Noise(x / 38.0, 1) + 4 * Noise(x / 11.0, 2)) * valley);
    const int near = kHorizon - std::lround(2 + 6 * Noise(x / 24.0, 3) + 1.5 * Noise(x / 5.0, 4));
    for (int y = far; y <= kHorizon; ++y) p.At(x, y) = y >= near ? kNearHills : kFarHills;
  }
}

void DrawCity(Picture& p) {
  int x = 4;
  for (uint32_t n = 0; x < 160; ++n) {
    const int width = 6 + Hash(n, 10) % 12;
    const double envelope = std::max(0.0, std::sin(kPi * (x + width / 2.0 + 10) / 186));
    const int top = kHorizon - 8 - std::lround(envelope * (8 + Hash(n, 11) % 18));
    const bool setback = Hash(n, 12) % 3 == 0 && width > 9;
    for (int y = top; y < kHorizon; ++y)
      for (int i = 0; i < width; ++i) {
        if (setback && y < top + 4 && (i < 2 || i >= width - 2)) continue;
        p.At(x + i, y) = i == width - 1 ? kCityLit : kCity;
      }
    for (int y = top + 3 + (setback ? 2 : 0); y < kHorizon - 2; y += 3)
      for (int i = 2; i < width - 2; i += 3) {
        const uint32_t h = Hash(x + i, y) % 100;
        if (h < 38) p.At(x + i, y) = h < 14 ? kWindowWarm : kWindow;
      }
    if (kHorizon - top > 26) {
      const int mast = x + width / 2;
      for (int y = top - 7; y < top; ++y) p.At(mast, y) = kCity;
      p.At(mast, top - 8) = kBeacon;
    }
    x += width + Hash(n, 13) % 3;
  }
}

// A mirror image of the scene, broken up by ripples, and a path of sun glitter.
void DrawLake(Picture& p) {
  for (int y = kHorizon + 1; y < kH; ++y) {
    const int depth = y - kHorizon;
    const double amplitude = 0.5 + depth * 0.05;
    const double glitterHalfWidth = 3 + depth * 0.22;
    for (int x = 0; x < kW; ++x) {
      const double wave = std::sin(depth * 0.8 + 2.2 * std::sin(x * 0.03 + depth * 0.15) + x * 0.01);
      const int shift = std::lround(amplitude * wave);
      const int from = std::clamp(x + shift, 0, kW - 1);
      // Wave faces tilted towards the viewer mirror lower, warmer sky.
      const int mirrored = std::lround(depth * (1 - 0.3 * std::pow(std::max(0.0, wave), 3)));
      p.At(x, y) = kReflection + (mirrored <= kHorizon ? p.At(from, kHorizon - mirrored) : SkyIndex(mirrored));
      const double off = std::abs(x + shift - kSunX) / glitterHalfWidth;
      if (off < 1 && Hash((x + shift) / 3 + depth * 7, depth) % 100 < 75 * (1 - off) * (1 - depth / 220.0))
        p.At(x, y) = kSun + std::min(7, 2 + depth / 25);
    }
  }
}

}  // namespace

Picture DuskLake() {
  Picture p;
  BuildPalette(p);
  DrawSkyAndSun(p);
  DrawClouds(p);
  DrawHills(p);
  DrawCity(p);
  DrawLake(p);
  return p;
}
