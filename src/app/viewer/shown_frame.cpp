#include "app/viewer/shown_frame.h"

#include <algorithm>

bool ShownFrame::Take(const Image& frame) {
  const bool kept = frame_ != nullptr;
  frame_ = &frame;
  if (kept && frame.version != 0 && frame.version == version_) return false;  // the machine drew nothing new
  // Lines are known to be unchanged only by the machine's versions, between
  // two frames of one size.
  const bool known = kept && version_ != 0 && frame.version != 0 && frame.width == width_ &&
                     frame.height == height_ && frame.dotsPerPixel == dotsPerPixel_ &&
                     frame.lineVersions.size() == size_t(frame.height);
  width_ = frame.width;
  height_ = frame.height;
  dotsPerPixel_ = frame.dotsPerPixel;
  const uint64_t since = version_;
  version_ = frame.version;
  if (!known) {
    lineSerials_.assign(size_t(std::max(frame.height, 0)), ++serial_);
    return true;
  }
  bool changed = false;
  for (size_t y = 0; y < lineSerials_.size(); ++y) {
    if (frame.lineVersions[y] <= since) continue;
    if (!changed) ++serial_;
    changed = true;
    lineSerials_[y] = serial_;
  }
  return changed;
}
