#include <cmath>
#include <iterator>
#include <numbers>

#include "drawings/drawing.h"
#include "drawings/pictures.h"

namespace {

constexpr int kW = Picture::kWidth;
constexpr int kH = Picture::kHeight;
constexpr double kPi = std::numbers::pi;

// Every region is a smooth run of indices, so that rotating the palette moves
// colour along it: the blades turn one way, the background swirls the other.
constexpr double kCx = 160, kCy = 90;
constexpr double kRadius = 84;
constexpr int kBlades = 5;

uint8_t Wrap(double index) { return static_cast<uint8_t>(static_cast<int>(std::floor(index)) & 0xFF); }

void BuildPalette(Picture& p) {
  // Cyclic, so runs that wrap from 255 to 0 have no seam.
  static constexpr Rgb kStops[] = {{36, 62, 108}, {64, 156, 168}, {242, 224, 172}, {234, 122, 90}, {128, 48, 98}};
  constexpr int kCount = std::size(kStops);
  for (int i = 0; i < 256; ++i) {
    const double t = i * kCount / 256.0;
    const int k = static_cast<int>(t);
    p.palette[i] = Mix(kStops[k], kStops[(k + 1) % kCount], (1 - std::cos((t - k) * kPi)) / 2);
  }
}

struct Polar {
  double r, turn;
};

Polar ToPolar(int x, int y) { return {std::hypot(x - kCx, y - kCy), std::atan2(y - kCy, x - kCx) / (2 * kPi)}; }

bool OnPinwheel(int x, int y) {
  const auto [r, turn] = ToPolar(x, y);
  if (r < 9) return true;
  const double s = kBlades * turn + 0.45 * r / kRadius;
  const double across = s - std::floor(s);
  const double width = 0.3 + 0.4 * r / kRadius;
  return across < width && r < kRadius * (1 - 0.3 * across / width);
}

uint8_t PinwheelIndex(int x, int y) {
  const auto [r, turn] = ToPolar(x, y);
  if (r < 9) return Wrap(200 - r * 14);
  const double s = kBlades * turn + 0.45 * r / kRadius;
  const double width = 0.3 + 0.4 * r / kRadius;
  // Two tones, as a folded paper blade shows its front and back.
  return Wrap(512 * turn + 2 * r + (s - std::floor(s) < width / 2 ? 0 : 80));
}

uint8_t BackgroundIndex(int x, int y) {
  const double dx = x - kCx, dy = y - kCy;
  if (std::abs(dx) < 4 && dy > 0) return Wrap(6 * (dy - dx));  // the stick, striped
  const auto [r, turn] = ToPolar(x, y);
  return Wrap(-768 * turn + 1.6 * r);
}

}  // namespace

Picture Pinwheel() {
  Picture p;
  BuildPalette(p);
  auto on = [](int x, int y) { return x >= 0 && x < kW && y >= 0 && y < kH && OnPinwheel(x, y); };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (on(x, y)) {
        p.At(x, y) = PinwheelIndex(x, y);
        continue;
      }
      // Outline the blades in the complementary colour of the background.
      const bool edge = on(x - 1, y) || on(x + 1, y) || on(x, y - 1) || on(x, y + 1);
      p.At(x, y) = static_cast<uint8_t>(BackgroundIndex(x, y) + (edge ? 128 : 0));
    }
  return p;
}
