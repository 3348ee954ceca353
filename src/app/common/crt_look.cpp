#include "app/common/crt_look.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <map>

#include "app/common/wide_vectors.h"

namespace {

constexpr int kScanLines = 400;        // in both of the show's modes
constexpr double kLineDepth = 0.45;    // the darkening at a scan line's edge
constexpr double kGrilleDepth = 0.12;  // the other two colours' under each stripe

// A scan line is lit most in its middle; where output rows are too few to
// show the lines apart, they fade out rather than beat.
double RowFactor(int y, int height) {
  const double linesPerRow = double(kScanLines) / height;
  const double depth = kLineDepth * std::clamp(1 / linesPerRow - 1, 0.0, 1.0);
  const double v = (y + 0.5) * linesPerRow;
  const double edge = std::abs(2 * (v - std::floor(v)) - 1);  // 0 in the middle, 1 at the edges
  return 1 - depth * edge * edge;
}

uint16_t Fixed(double factor) { return uint16_t(std::lround(factor * 256)); }

}  // namespace

// Pixels are 0x00RRGGBB in the host's order, which is little-endian on every
// machine the programs build for: blue is the first byte.
static_assert(std::endian::native == std::endian::little);
CrtLook::CrtLook(int width, int height) : width_(std::max(0, width)) {
  std::map<uint16_t, size_t> lineFor;
  for (int y = 0; y < height; ++y) {
    const uint16_t row = Fixed(RowFactor(y, height));
    auto [at, added] = lineFor.emplace(row, lines_.size());
    if (added) {
      std::vector<uint16_t>& line = lines_.emplace_back(size_t(width_) * 4, 0);
      for (int x = 0; x < width_; ++x) {
        for (int c = 0; c < 3; ++c) {  // red, green, blue
          const uint16_t column = Fixed(x % 3 == c ? 1 : 1 - kGrilleDepth);
          line[size_t(x) * 4 + size_t(2 - c)] = uint16_t(column * row >> 8);
        }
      }
    }
    rowLine_.push_back(at->second);
  }
}

void CrtLook::Apply(uint32_t* pixels, size_t pitch) const {
  const size_t bytes = size_t(width_) * 4;
  for (size_t y = 0; y < rowLine_.size(); ++y) {
    auto* line = reinterpret_cast<uint8_t*>(pixels + y * pitch);
    const uint16_t* factor = lines_[rowLine_[y]].data();
    size_t i = 0;
#if MUD_WIDE_VECTORS
    if (WideVectors()) i = MultiplyBytesWide(line, factor, bytes);
#endif
#pragma omp simd
    for (size_t j = i; j < bytes; ++j) line[j] = uint8_t((line[j] * factor[j] + 128) >> 8);
  }
}

std::vector<uint32_t> CrtLook::Pattern() const {
  std::vector<uint32_t> pattern(rowLine_.size() * size_t(width_), 0x00FFFFFF);
  Apply(pattern.data(), size_t(width_));
  for (uint32_t& p : pattern) p |= 0xFF000000;
  return pattern;
}
