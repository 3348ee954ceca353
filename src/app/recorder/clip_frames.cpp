#include "app/recorder/clip_frames.h"

#include <algorithm>

namespace {

constexpr Ticks kTicksPerSecond = 1000 * kTicksPerMillisecond;

// a * b / c rounded up, or to the nearest, without overflow.
int64_t MulDivUp(uint64_t a, uint64_t b, uint64_t c) {
  return int64_t((static_cast<unsigned __int128>(a) * b + c - 1) / c);
}
int64_t MulDivNearest(uint64_t a, uint64_t b, uint64_t c) {
  return int64_t((static_cast<unsigned __int128>(a) * b + c / 2) / c);
}

}  // namespace

ClipFrames::ClipFrames(const Clip& clip, std::optional<VideoRate> rate)
    : clip_(clip), resampled_(rate.has_value()), rate_(rate.value_or(kRetraceRate)) {
  if (clip.end == UINT64_MAX) {
    count_ = INT64_MAX;  // the show's end is not known ahead
  } else if (resampled_) {
    count_ = std::max<int64_t>(1, MulDivNearest(clip.end - clip.start, rate_.numerator, rate_.denominator * kTicksPerSecond));
  } else {
    count_ = int64_t(clip.last - clip.first + 1);
  }
}

int64_t ClipFrames::FirstOutputFrom(Ticks t) const {
  if (t <= clip_.start) return 0;
  // Output k is at start + k * denominator / numerator seconds.
  return std::min(count_, MulDivUp(t - clip_.start, rate_.numerator, rate_.denominator * kTicksPerSecond));
}

std::pair<int64_t, int64_t> ClipFrames::OutputsOf(uint64_t retrace) const {
  if (retrace < clip_.first || retrace > clip_.last) return {0, 0};
  if (!resampled_) {
    const int64_t k = int64_t(retrace - clip_.first);
    return {k, k + 1};
  }
  return {FirstOutputFrom((retrace - 1) * kTicksPerFrame), FirstOutputFrom(retrace * kTicksPerFrame)};
}
