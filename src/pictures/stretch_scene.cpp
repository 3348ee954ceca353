/*
 * Stretches a picture by rewriting the row height and a colour register once a frame, with
 * PhaseCounter carrying the wobble from frame to frame.
 */
#include "pictures/stretch_scene.h"

#include <cmath>
#include <numbers>

#include "machine/clock/work_time.h"
#include "machine/devices/ports.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "machine/state/vga_registers.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"

void StretchFrame() {
  const double angle = double(PhaseCounter) * std::numbers::pi / 32;
  PortOut(kCrtcIndexPort, kCrtcMaximumScanLine);
  SpendWork(Work::kRealValue);  // the sine
  // The rounded sine runs from -8 to 8, so the register gets 1 to 17, within its five-bit field
  // and with double scan off.
  PortOut(kCrtcDataPort, uint8_t(RoundHalfAway(std::sin(angle) * 8) + 9));
  // Reading the status port resets the attribute controller's flip-flop, so the next write is
  // taken as an index.
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, kAttributeColorSelect | kPaletteAddressSource);  // display kept on
  SpendWork(Work::kRealValue);                                             // the arctangent
  PortOut(kAttributePort, uint8_t(RoundHalfAway(std::atan(angle) * 3 + 9) + 9));
  WaitForRetrace();
  ++PhaseCounter;
  WaitMilliseconds(25);
}

void StretchScene() {
  ShowPicture("datas1.dat");
  SceneCounter = 0;
  do {
    ++SceneCounter;
    StretchFrame();
  } while (SceneCounter != 550);
}
