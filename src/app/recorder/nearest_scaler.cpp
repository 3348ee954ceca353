/*
 * Scales by looking up, for each output pixel, a source column and row from two tables, which are
 * kept until the source size changes.
 */
#include "app/recorder/nearest_scaler.h"

#include <algorithm>
#include <cstring>

namespace {

// The source index under the centre of each of `out` outputs.
std::vector<int> Centres(int in, int out) {
  std::vector<int> map(static_cast<size_t>(out));
  // The centre (o + 1/2) * in / out, doubled to stay in whole numbers: from 3 to 2, outputs 0 and
  // 1 take sources 0 and 2.
  for (int o = 0; o < out; ++o) map[size_t(o)] = int((int64_t(2 * o + 1) * in) / (2 * int64_t(out)));
  return map;
}

}  // namespace

void NearestScaler::Scale(const Image& source, uint32_t* out, size_t pitch) {
  if (source.width <= 0 || source.height <= 0) {  // nothing to scale: black
    for (int y = 0; y < height_; ++y) std::fill_n(out + y * pitch, width_, 0u);
    return;
  }
  if (source.width != sourceWidth_ || source.height != sourceHeight_) {
    sourceWidth_ = source.width;
    sourceHeight_ = source.height;
    columns_ = Centres(source.width, width_);
    rows_ = Centres(source.height, height_);
  }
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = out + y * pitch;
    // When enlarging, neighbouring rows often share a source line; the row above is already
    // finished, so it is copied.
    if (y > 0 && rows_[size_t(y)] == rows_[size_t(y) - 1]) {
      std::memcpy(row, row - pitch, size_t(width_) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* line = &source.pixels[size_t(rows_[size_t(y)]) * source.width];
    for (int x = 0; x < width_; ++x) row[x] = line[columns_[size_t(x)]];
  }
}
