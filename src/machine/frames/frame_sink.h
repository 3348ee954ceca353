// Where the machine's frames go: a window, files, or a test's memory.
#pragma once
#include <cstdint>

#include "machine/state/frame_timing.h"
#include "machine/state/image.h"

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Whether the sink wants the picture of the frame that ends at retrace
  // `retrace`; a frame nobody wants is not drawn.
  virtual bool WantsFrame(uint64_t retrace) const {
    (void)retrace;
    return true;
  }
  // Whether the sink takes a 256-colour frame as its colour indices and
  // colours (Image::Indexed) rather than its dots: a sink that scales each
  // frame makes the dots from them once, where it widens them.
  virtual bool TakesIndexLines() const { return false; }
  // Called at the start of vertical retrace number `retrace`, at virtual time
  // `time`, when the frame just ended is complete: `frame` is its picture
  // (valid during the call), or null when the sink did not want it.
  virtual void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) = 0;
};
