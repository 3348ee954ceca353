/*
 * Blends colours, makes repeatable pseudo-random values and draws shapes as palette indices. Ramp
 * builds on Mix and Noise on Hash, and nothing is kept between calls, so equal arguments give
 * equal pictures. Line and FillPolygon overwrite the pixels they cover and leave the others as
 * they were.
 */
#include "drawings/drawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kW = Picture::kWidth;
constexpr int kH = Picture::kHeight;

}  // namespace

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

Rgb Mix(Rgb a, Rgb b, double t) {
  auto lerp = [t](uint8_t u, uint8_t v) { return static_cast<uint8_t>(std::lround(u + (v - u) * Clamp01(t))); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

Rgb Ramp(std::span<const Stop> stops, double t) {
  if (t <= stops.front().at) return stops.front().colour;
  // The first stop at or past t ends the segment. t lies beyond the stop before it, so the divisor
  // is above zero even where two stops share a position.
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at)
      return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops.back().colour;
}

uint32_t Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ h >> 15;
}

double Noise(double x, uint32_t seed) {
  const double cell = std::floor(x);
  const double f = x - cell;
  const auto value = [seed](double c) {
    return (Hash(static_cast<uint32_t>(static_cast<int>(c) + 4096), seed) & 0xFFFF) / 65535.0;
  };
  // The weight f * f * (3 - 2 * f) is level at both ends, so cells join without a kink; f = 0.25
  // gives 0.156.
  return value(cell) + (value(cell + 1) - value(cell)) * f * f * (3 - 2 * f);
}

void Line(Picture& p, Point a, Point b, double width, uint8_t index) {
  const double half = width / 2;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The lower bound lets a line whose ends coincide come out as a dot instead of dividing by zero.
  const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
  for (int y = std::max(0, int(std::floor(std::min(a.y, b.y) - half)));
       y <= std::min(kH - 1, int(std::max(a.y, b.y) + half)); ++y)
    for (int x = std::max(0, int(std::floor(std::min(a.x, b.x) - half)));
         x <= std::min(kW - 1, int(std::max(a.x, b.x) + half)); ++x) {
      const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0);
      if (std::hypot(x - a.x - t * dx, y - a.y - t * dy) <= half) p.At(x, y) = index;
    }
}

void FillPolygon(Picture& p, std::span<const Point> corners, uint8_t index) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = false;
      for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[i], b = corners[j];
        // Each edge crossed to the right of the pixel flips the result, so an odd count means
        // inside. The first test also skips level edges, whose division would be by zero.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
      }
      if (inside) p.At(x, y) = index;
    }
}
