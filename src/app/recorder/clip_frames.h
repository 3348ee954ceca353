// A clip's output frames: one a retrace at the VGA's rate, or resampled to
// another rate by showing at each output instant the frame on screen then
// (no blending), so that the clip keeps its length.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>

#include "app/recorder/clip_range.h"
#include "app/recorder/video/video_encoder.h"

class ClipFrames {
 public:
  // `rate`: none keeps the retraces' own. The clip's end must be known.
  ClipFrames(const Clip& clip, std::optional<VideoRate> rate);

  VideoRate Rate() const { return rate_; }
  // The output frames [first, second) that show retrace `retrace`'s frame.
  std::pair<int64_t, int64_t> OutputsOf(uint64_t retrace) const;
  // How many output frames the clip has.
  int64_t Count() const { return count_; }

 private:
  // The first output frame at or after show time `t`.
  int64_t FirstOutputFrom(Ticks t) const;

  Clip clip_;
  bool resampled_;
  VideoRate rate_;
  int64_t count_;
};
