/*
 * Shows a picture, then rewrites the row height and Color Select on each frame from a phase that
 * this scene does not reset.
 */
#include "pictures/stretch_scene.h"

#include <cmath>
#include <numbers>

#include "machine/adapter.h"
#include "machine/ports.h"
#include "machine/runtime.h"
#include "machine/vga_registers.h"
#include "machine/work_time.h"
#include "pictures/show_picture.h"
#include "show/show_state.h"

void StretchFrame() {
  const double angle = double(PhaseCounter) * std::numbers::pi / 32;
  PortOut(kCrtcIndexPort, kCrtcMaximumScanLine);
  SpendWork(Work::kRealValue);  // the sine
  // The sine gives -8 to 8, so the register gets 1 to 17, which is 2 to 18 scan lines a row.
  PortOut(kCrtcDataPort, uint8_t(RoundHalfAway(std::sin(angle) * 8) + 9));
  // Reading the status port makes the next attribute write an index.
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
