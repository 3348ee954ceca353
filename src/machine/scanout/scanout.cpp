/*
 * Draws all 400 lines in one DrawTo call, so a single VGA state governs the whole frame.
 */
#include "machine/scanout/scanout.h"

#include "machine/scanout/line_drawer.h"
#include "machine/state/current_machine.h"

void ScanOut(const VgaState& vga, Image& image, uint64_t frameNumber) {
  LineDrawer(frameNumber).DrawTo(vga, image, kScanLines);
}

void ScanOutNow(Image& image) {
  const MachineState& m = MachineView();
  ScanOut(m.vga, image, m.clock.retraces);
}
