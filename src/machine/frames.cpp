#include "frames.h"

#include "machine.h"
#include "scanout.h"

void DeliverFrame(uint64_t retrace, Ticks time) {
  FrameSink* sink = Host().sink;
  if (!sink) return;
  static Image& frame = *new Image;  // reused from frame to frame; never destroyed, as the machine is not
  const bool wanted = sink->WantsFrame(retrace);
  if (wanted) ScanOut(frame, retrace);
  sink->OnRetrace(retrace, time, wanted ? &frame : nullptr);
}
