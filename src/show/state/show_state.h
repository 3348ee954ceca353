// The globals through which the steps of the show hand state to one another.
#pragma once
#include <cstdint>

#include "machine/dos/vga_routines.h"

extern int16_t PhaseCounter;    // palette builder's loop variable, then the wobble phase
extern int16_t SceneCounter;    // every step's frame or step counter
extern uint8_t RotationOffset;  // DAC start index of the rotating rainbow; pulse count
extern Palette RainbowPalette;
extern Palette PicturePalette;

// The step of the show that is running, for a viewer to name and to mark its
// start; the show itself never reads it.
enum class ShowStep : uint8_t { kStartUp, kTitle, kWipe, kStretch, kCycling, kPulse, kEndScreen, kEnd };
extern ShowStep CurrentStep;
const char* ShowStepName(ShowStep step);

// The run-time start-up's clearing of the program's static storage.
void ClearShowState();
