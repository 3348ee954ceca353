/*
 * Paints a windmill in a ploughed field from back to front, each step overwriting palette indices
 * left by the ones before. The field, fence, puddles and grass take their sizes from the distance
 * below kHorizon, which gives them a common perspective. The puddles read the finished windmill
 * back out of the picture, so they must come after it, and the grass goes over their edges.
 * Palette entry 0 is not set here, though the sky and the water use it.
 */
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

constexpr int kHorizon = 124;
constexpr uint8_t kSky = 0;         // the colour the scene pulses; puddles mirror it
constexpr uint8_t kFarHills = 16;   // 16..23, top to bottom
constexpr uint8_t kNearHills = 24;  // 24..31
constexpr uint8_t kMud = 32;        // 32..95: 16 distances, far to near, of 4 shades, furrow to ridge
constexpr uint8_t kWetMud = 96, kReflection = 97;
// DrawPuddles takes the whole range kSteel..kVane as windmill, so these five must stay
// consecutive, with no other scenery among them.
constexpr uint8_t kSteel = 100, kSteelShade = 101, kBlade = 102, kBladeShade = 103, kVane = 104;
constexpr uint8_t kPost = 105, kWire = 106, kGrass = 107, kGrassLit = 108;
constexpr uint8_t kMoon = 109;
// kMillBase is the row the legs stand on and also the line about which DrawPuddles mirrors.
constexpr double kMillX = 232, kMillBase = 150, kHubY = 48;

// The radius is the half width; DrawPuddles derives the height from y, which must lie below
// kHorizon or the flattening would reach zero.
struct Puddle {
  double x, y, radius;
};
constexpr Puddle kPuddles[] = {
    {226, 172, 36}, {70, 188, 44},  {128, 158, 20}, {304, 186, 26},
    {38, 146, 13},  {170, 138, 11}, {286, 140, 12}, {176, 196, 18},
};

void BuildPalette(Picture& p) {
  for (int i = 0; i < 8; ++i) {
    p.palette[kFarHills + i] = Mix({86, 72, 108}, {54, 44, 72}, i / 7.0);
    p.palette[kNearHills + i] = Mix({62, 50, 52}, {40, 32, 32}, i / 7.0);
  }
  // Haze covers 80% of the farthest shades and none of the nearest: d = 15, f = 3 is entry 95 with
  // the pure ridge colour.
  for (int d = 0; d < 16; ++d)
    for (int f = 0; f < 4; ++f)
      p.palette[kMud + d * 4 + f] = Mix(Mix({46, 30, 22}, {138, 98, 64}, f / 3.0), {66, 50, 60}, (1 - d / 15.0) * 0.8);
  p.palette[kWetMud] = {30, 20, 18};
  p.palette[kReflection] = {70, 66, 78};
  p.palette[kSteel] = {156, 152, 162};
  p.palette[kSteelShade] = {98, 94, 108};
  p.palette[kBlade] = {204, 200, 206};
  p.palette[kBladeShade] = {124, 120, 132};
  p.palette[kVane] = {196, 170, 92};
  p.palette[kPost] = {108, 80, 58};
  p.palette[kWire] = {106, 96, 96};
  p.palette[kGrass] = {70, 84, 40};
  p.palette[kGrassLit] = {112, 122, 60};
  p.palette[kMoon] = {232, 228, 204};
}

void DrawHills(Picture& p) {
  for (int x = 0; x < kW; ++x) {
    // Halves the hills at x = 150 and lets them reach full height 110 columns to either side.
    const double middle = 0.5 + 0.5 * Clamp01(std::abs(x - 150) / 110.0);
    const int far = kHorizon - std::lround((8 + 16 * Noise(x / 45.0, 30) + 3 * Noise(x / 9.0, 31)) * middle);
    const int near = kHorizon - std::lround((2 + 10 * Noise(x / 30.0, 32)) * middle);
    // The near hills darken every 2 rows and the far ones every 3; the cap at 7 keeps both inside
    // their runs of 8 entries.
    for (int y = far; y < kHorizon; ++y)
      p.At(x, y) = y >= near ? kNearHills + std::min(7, (y - near) / 2) : kFarHills + std::min(7, (y - far) / 3);
  }
}

// Ploughed furrows running to a vanishing point, fading into the distance.
void DrawField(Picture& p) {
  constexpr int kDepth = kH - kHorizon;
  for (int y = kHorizon; y < kH; ++y) {
    // Starts at 1, so the division by dz below is defined in the horizon row too.
    const int dz = y - kHorizon + 1;
    // The power hands out the distances faster near the horizon: halfway down, dz = 38 of 76
    // already gives 9 of 15.
    const int distance = std::lround(std::pow(double(dz) / kDepth, 0.7) * 15);
    // A furrow is about 0.45 * dz pixels wide, under 2 at dz = 4, too fine to draw. The ridges
    // therefore start flat and reach full contrast at dz = 34.
    const double contrast = Clamp01((dz - 4) / 30.0);
    for (int x = 0; x < kW; ++x) {
      // Points of equal lateral lie on a straight line towards x = 180 just above the horizon, so
      // the furrows converge there.
      const double lateral = (x - 180.0) / dz;
      const double ridge = std::sin(lateral * 14 + 1.5 * Noise(dz / 6.0, 33));
      const double lumps = Noise(x / 4.0 + dz * 9.7, 34) - 0.5;
      // The sum can run from -0.8 to 3.8; without the clamp it would round into the shades of a
      // neighbouring distance.
      const int shade = std::clamp(int(std::lround(1.5 + 1.5 * ridge * contrast + 1.6 * lumps)), 0, 3);
      p.At(x, y) = kMud + distance * 4 + shade;
    }
  }
}

// A fence running from the near left towards the horizon, posts shrinking with distance.
void DrawFence(Picture& p) {
  constexpr double kVanishX = 110;
  Point last{};
  for (int k = 0; k < 9; ++k) {
    // Evenly spaced posts seen in perspective: dz goes 76, 49, 36 and so on. The first base lies
    // outside the picture at (-20, 200), where Line clips it.
    const double dz = (kH - kHorizon) / (1 + 0.55 * k);
    const Point base{kVanishX - 130 * dz / (kH - kHorizon), kHorizon + dz};
    const double height = dz * 0.55;
    Line(p, base, {base.x, base.y - height}, std::max(1.5, dz / 9), kPost);
    // Wires need a previous post. They join the two posts at 85% and 50% of each one's own height,
    // so they converge along with the tops.
    if (k > 0)
      for (double at : {0.85, 0.5})
        Line(p, {last.x, last.y - at * (last.y - kHorizon) * 0.55}, {base.x, base.y - at * height}, 1, kWire);
    last = base;
  }
}

double LegX(double y, double atBase, double atTop) {
  // t is 0 at the base and 1 at row 62. At row 106 it is 0.5, so offsets -17 and -3 give x = 232 -
  // 10 = 222.
  const double t = (kMillBase - y) / (kMillBase - 62);
  return kMillX + atBase + (atTop - atBase) * t;
}

void DrawWindmill(Picture& p) {
  static constexpr double kLevels[] = {150, 126, 106, 89, 75, 62};
  Line(p, {kMillX + 2, 62}, {kMillX + 2, kMillBase}, 1, kSteelShade);  // pump rod
  for (double side : {-1.0, 1.0})
    Line(p, {LegX(kMillBase, side * 7, 0), kMillBase - 2}, {LegX(62, 0, side * 1.5), 62}, 1.3, kSteelShade);
  // Each pair of levels gets two crossed braces and a bar at its upper end. The offsets 17 and 3
  // match the legs drawn below, so the ends meet them.
  for (size_t i = 0; i + 1 < std::size(kLevels); ++i) {
    const double y0 = kLevels[i], y1 = kLevels[i + 1];
    Line(p, {LegX(y0, -17, -3), y0}, {LegX(y1, 17, 3), y1}, 1, kSteel);
    Line(p, {LegX(y0, 17, 3), y0}, {LegX(y1, -17, -3), y1}, 1, kSteel);
    Line(p, {LegX(y1, -17, -3), y1}, {LegX(y1, 17, 3), y1}, 1.2, kSteel);
  }
  for (double side : {-1.0, 1.0}) Line(p, {kMillX + side * 17, kMillBase}, {kMillX + side * 3, 62}, 1.9, kSteel);
  Line(p, {kMillX - 7, 61}, {kMillX + 9, 61}, 2.2, kSteelShade);  // platform

  // The tail vane, then the wheel, seen three-quarters on.
  Line(p, {kMillX, kHubY}, {kMillX + 46, kHubY - 4}, 1.6, kSteel);
  static constexpr Point kVaneCorners[] = {{kMillX + 40, 33}, {kMillX + 62, 29}, {kMillX + 62, 55}, {kMillX + 42, 50}};
  FillPolygon(p, kVaneCorners, kVane);
  constexpr double kSquash = 0.72;
  for (int y = int(kHubY) - 30; y <= int(kHubY) + 30; ++y)
    for (int x = int(kMillX) - 24; x <= int(kMillX) + 24; ++x) {
      // Dividing by kSquash turns the ellipse back into a circle for the tests below: the rim at r
      // = 28.4 ends 20.4 columns from the hub, inside the 24 scanned.
      const double u = (x - kMillX) / kSquash, v = y - kHubY;
      const double r = std::hypot(u, v);
      const double turn = std::atan2(v, u) / (2 * kPi) + 0.5;
      // Whole numbers of blades and spokes per turn leave no seam where atan2 jumps. The r term
      // sweeps the blades slightly.
      const double blade = 18 * turn + r * 0.012;
      const double spoke = 6 * turn;
      // The spoke test measures arc length in pixels, so spokes do not widen outwards. Steel is
      // tested first and so covers the blades; the gaps between blades keep what lies behind them.
      if (r < 3.2 || (r > 26.6 && r < 28.4) || (r > 11.4 && r < 12.8) ||
          (r < 12 && (spoke - std::floor(spoke)) * 2 * kPi * r / 6 < 0.9))
        p.At(x, y) = kSteel;
      else if (r > 12 && r < 27 && blade - std::floor(blade) < 0.62)
        p.At(x, y) = blade - std::floor(blade) < 0.26 ? kBlade : kBladeShade;
    }
}

// Puddles hold the sky's colour, and mirror the windmill where it stands behind them.
void DrawPuddles(Picture& p) {
  uint32_t seed = 40;
  for (const Puddle& puddle : kPuddles) {
    // Flatter towards the horizon: 0.43 at y = 188, 0.09 at y = 138.
    const double squash = (puddle.y - kHorizon) / 150;
    // The margin of 1.6 holds the whole outline: the edge reaches at most 1.26 and the wet rim
    // 1.25 times that, 1.575.
    for (int y = int(puddle.y - puddle.radius * squash * 1.6);
         y <= std::min(kH - 1, int(puddle.y + puddle.radius * squash * 1.6)); ++y)
      for (int x = std::max(0, int(puddle.x - puddle.radius * 1.6));
           x <= std::min(kW - 1, int(puddle.x + puddle.radius * 1.6)); ++x) {
        const double u = (x - puddle.x) / puddle.radius, v = (y - puddle.y) / (puddle.radius * squash);
        const double a = std::atan2(v, u);
        const double edge = 1 + 0.16 * std::sin(3 * a + seed) + 0.1 * std::sin(5 * a + 2.0 * seed);
        const double q = std::hypot(u, v) / edge;
        if (q >= 1.25) continue;
        if (q >= 1) {
          p.At(x, y) = kWetMud;
          continue;
        }
        // Row 172 reads row 300 - 172 = 128, among the legs. Mud, hills or an earlier puddle found
        // there count as sky.
        const uint8_t mirrored = p.At(x, static_cast<int>(2 * kMillBase) - y);
        p.At(x, y) = mirrored >= kSteel && mirrored <= kVane ? kReflection : kSky;
      }
    ++seed;
  }
}

// Tufts of grass at both ends of each puddle.
void DrawGrass(Picture& p) {
  // Runs on across all tufts, so every blade hashes differently.
  uint32_t n = 0;
  for (const Puddle& puddle : kPuddles)
    for (double side : {-1.0, 1.0}) {
      const Point base{puddle.x + side * puddle.radius * 1.1, puddle.y + 1};
      const double scale = (base.y - kHorizon) / (kH - kHorizon);
      for (int b = 0; b < 5; ++b, ++n) {
        // The 1.0 makes the subtraction floating point; an integer 1 would wrap the unsigned
        // remainder 0 to a huge number.
        const double lean = (b - 2) * 2.2 * scale + (Hash(n, 60) % 3 - 1.0);
        const double height = (7 + Hash(n, 61) % 7) * scale;
        Line(p, {base.x + b - 2, base.y}, {base.x + b - 2 + lean, base.y - height}, 1, b % 2 ? kGrass : kGrassLit);
      }
    }
}

void DrawMoon(Picture& p) {
  // A crescent: the disc around (70, 35) less the one around (76, 31).
  for (int y = 20; y < 50; ++y)
    for (int x = 50; x < 90; ++x)
      if (std::hypot(x - 70, y - 35) < 11 && std::hypot(x - 76, y - 31) >= 10) p.At(x, y) = kMoon;
}

}  // namespace

Picture MudWindmill() {
  Picture p;  // what is left undrawn is the sky, index 0
  BuildPalette(p);
  DrawHills(p);
  DrawField(p);
  DrawFence(p);
  DrawWindmill(p);
  DrawPuddles(p);
  DrawGrass(p);
  DrawMoon(p);
  return p;
}
