// The globals through which the steps of the show hand state to one another.
#pragma once
#include <cstdint>

#include "machine/adapter.h"

extern int16_t PhaseCounter;    // palette builder's loop variable, then the wobble phase
extern int16_t SceneCounter;    // every step's frame or step counter
extern uint8_t RotationOffset;  // DAC start index of the rotating rainbow; pulse count
extern Palette RainbowPalette;
extern Palette PicturePalette;

// The run-time start-up's clearing of the program's static storage.
void ClearShowState();
