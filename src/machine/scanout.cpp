/*
 * Draws a whole frame in one call, using a fresh LineDrawer and one VGA state.
 */
#include "scanout.h"

#include "machine.h"
#include "scanlines.h"

void ScanOut(const VgaState& vga, Image& image, uint64_t frameNumber) {
  LineDrawer(frameNumber).DrawTo(vga, image, kScanLines);
}

void ScanOutNow(Image& image) {
  const MachineState& m = MachineView();
  ScanOut(m.vga, image, m.clock.retraces);
}
