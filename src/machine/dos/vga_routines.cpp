/*
 * Works the adapter through port reads and writes alone, polling the status port for retrace and
 * streaming colour components to the DAC.
 */
#include "machine/dos/vga_routines.h"

#include "machine/devices/ports.h"

void WaitForRetrace() {
  while (PortIn(kInputStatusPort) & kStatusVerticalRetrace) {
  }
  while (!(PortIn(kInputStatusPort) & kStatusVerticalRetrace)) {
  }
}

void UploadRotatedPalette(uint8_t start, const Palette& palette) {
  PortOut(kDacWriteIndexPort, start);
  // The DAC moves to its next entry after every third byte, so the index is written once.
  for (uint8_t byte : palette) PortOut(kDacDataPort, byte);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  PortOut(kDacWriteIndexPort, index);
  PortOut(kDacDataPort, red);
  PortOut(kDacDataPort, green);
  PortOut(kDacDataPort, blue);
}
