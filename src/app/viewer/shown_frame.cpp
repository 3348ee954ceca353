#include "app/viewer/shown_frame.h"

#include <algorithm>
#include <cstring>

bool ShownFrame::Take(const Image& frame) {
  if (frame.version != 0 && frame.version == image_.version) return false;  // the machine drew nothing new
  if (frame.width != image_.width || frame.height != image_.height || frame.dotsPerPixel != image_.dotsPerPixel ||
      frame.pixels.size() != image_.pixels.size()) {
    image_ = frame;
    lineSerials_.assign(size_t(std::max(frame.height, 0)), ++serial_);
    return true;
  }
  const size_t width = size_t(frame.width);
  bool changed = false, above = false;  // above: the line above changed
  for (size_t y = 0; y < lineSerials_.size(); ++y) {
    const uint32_t* line = &frame.pixels[y * width];
    uint32_t* kept = &image_.pixels[y * width];
    // A line that repeats the one above, in both frames, changed as that one did.
    const bool repeated = y > 0 && frame.Repeats(int(y)) && image_.Repeats(int(y));
    above = repeated ? above : std::memcmp(line, kept, width * sizeof(uint32_t)) != 0;
    if (!above) continue;
    if (!changed) ++serial_;
    changed = true;
    std::memcpy(kept, line, width * sizeof(uint32_t));
    lineSerials_[y] = serial_;
  }
  image_.repeats = frame.repeats;
  image_.version = frame.version;
  return changed;
}
