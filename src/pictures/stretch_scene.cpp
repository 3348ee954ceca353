#include "pictures/stretch_scene.h"

#include <cmath>
#include <numbers>

#include "effects/real_math.h"
#include "machine/adapter.h"
#include "machine/ports.h"
#include "machine/runtime.h"
#include "pictures/show_picture.h"
#include "show/show_state.h"

void StretchFrame() {
  const double angle = double(PhaseCounter) * std::numbers::pi / 32;
  PortOut(kCrtcIndexPort, 0x09);
  PortOut(kCrtcDataPort, uint8_t(RoundHalfAway(std::sin(angle) * 8) + 9));
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, 0x34);  // Color Select, display kept on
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
