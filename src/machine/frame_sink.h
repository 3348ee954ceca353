// Where composed frames go: a window, files, or a test's memory.
#pragma once
#include <cstdint>

#include "clock.h"

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Called at the start of vertical retrace number `retrace`, at virtual time
  // `time`, when the frame just ended is complete. A sink that wants the picture
  // composes it with ScanOut(); one that does not pays nothing for it.
  virtual void OnRetrace(uint64_t retrace, Ticks time) = 0;
};
