// The frame on the screen, kept by the viewer from one retrace to the next:
// a frame of the version kept is not looked at; a new one replaces only the
// lines that differ (those marked as repeats are not compared), and each
// line remembers the serial of the frame that last changed it, so that a
// screen redraws only what changed since the frame it drew.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/state/image.h"

class ShownFrame {
 public:
  // Takes `frame` in; whether it differs from the one kept.
  bool Take(const Image& frame);

  const Image& Picture() const { return image_; }
  // Changes whenever the picture does.
  uint64_t Serial() const { return serial_; }
  // One a line: the serial of the frame that last changed it.
  const std::vector<uint64_t>& LineSerials() const { return lineSerials_; }

 private:
  Image image_;
  uint64_t serial_ = 0;
  std::vector<uint64_t> lineSerials_;
};
