/*
 * Schedules frames from one stored time, when the last placed picture became whole; a refused
 * frame leaves it unchanged.
 */
#include "app/recorder/video/gif_timeline.h"

#include <algorithm>

std::optional<GifTimeline::Placement> GifTimeline::Place(int64_t start, int64_t end, int blocks) {
  const int64_t drawing = kShortestDelay * (blocks - 1);
  const int64_t free = whole_ ? *whole_ + kShortestDelay : 0;
  const int64_t whole = std::max(start, free + drawing);
  // With whole_ 10, three blocks starting at 13 are whole at 16, so an end of 17 refuses them.
  if (whole_ && whole + kShortestDelay > end) return std::nullopt;
  whole_ = whole;
  return Placement{whole - drawing, whole};
}

int64_t GifTimeline::End(int64_t end) const { return std::max(end, whole_.value_or(0) + kShortestDelay); }
