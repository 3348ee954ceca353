/*
 * Defines the globals the show's steps share and resets them all to zero.
 */
#include "show/show_state.h"

int16_t PhaseCounter;
int16_t SceneCounter;
uint8_t RotationOffset;
Palette RainbowPalette;
Palette PicturePalette;

void ClearShowState() {
  PhaseCounter = 0;
  SceneCounter = 0;
  RotationOffset = 0;
  RainbowPalette.fill(0);
  PicturePalette.fill(0);
}
