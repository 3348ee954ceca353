/*
 * Pulses DAC entry 0 between black and red under a picture, then holds it red while two words are
 * shown. RotationOffset counts the pulses here, as SceneCounter holds the red level.
 */
#include "pictures/pulse_scene.h"

#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"
#include "text/text_writer.h"

namespace {

void RampRedUp(uint16_t stepMs) {
  for (SceneCounter = 0; SceneCounter <= 63; ++SceneCounter) {
    SetDacEntry(0, uint8_t(SceneCounter), 0, 0);
    WaitMilliseconds(stepMs);
  }
  SceneCounter = 63;
}

void RampRedDown(uint16_t stepMs) {
  // The counter must be signed: the loop ends at -1, and the line after it restores 0.
  for (SceneCounter = 63; SceneCounter >= 0; --SceneCounter) {
    SetDacEntry(0, uint8_t(SceneCounter), 0, 0);
    WaitMilliseconds(stepMs);
  }
  SceneCounter = 0;
}

}  // namespace

void PulseScene() {
  ShowPicture("datas3.dat");
  RotationOffset = 0;
  do {
    RampRedUp(25);
    RampRedDown(25);
    ++RotationOffset;
  } while (RotationOffset != 4);
  // A slower last rise, 64 steps of 100 ms, with no fall after it.
  RampRedUp(100);
  SetDacEntry(0, 55, 0, 0);
  SetDacEntry(255, 0, 0, 0);
  DrawTextAt(17, 12, 255, 0, "PARTY");
  WaitMilliseconds(2000);
  DrawTextAt(17, 12, 255, 0, "RULES");
  WaitMilliseconds(2000);
  SetDacEntry(0, 0, 0, 0);
  SetDacEntry(255, 0, 0, 0);
}
