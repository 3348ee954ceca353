// The frame on the screen, kept by the viewer from one retrace to the next:
// the machine's own delivered frame, which stays as it is until the machine
// delivers one that differs, so it is neither copied nor compared. Each line
// remembers the serial of the frame that last changed it, as the machine's
// line versions tell, so that a screen redraws only what changed since the
// frame it drew.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/state/image.h"

class ShownFrame {
 public:
  // Takes `frame` in, which stays as it is until the next call (as the
  // machine's delivered frame does); whether it differs from the one kept.
  bool Take(const Image& frame);

  const Image& Picture() const { return frame_ ? *frame_ : none_; }
  // Changes whenever the picture does.
  uint64_t Serial() const { return serial_; }
  // One a line: the serial of the frame that last changed it.
  const std::vector<uint64_t>& LineSerials() const { return lineSerials_; }

 private:
  const Image* frame_ = nullptr;
  Image none_;
  // The kept frame's version and size.
  uint64_t version_ = 0;
  int width_ = 0, height_ = 0, dotsPerPixel_ = 0;
  uint64_t serial_ = 0;
  std::vector<uint64_t> lineSerials_;
};
