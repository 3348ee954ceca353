#include "show/state/show_state.h"

int16_t PhaseCounter;
int16_t SceneCounter;
uint8_t RotationOffset;
Palette RainbowPalette;
Palette PicturePalette;
ShowStep CurrentStep;

const char* ShowStepName(ShowStep step) {
  switch (step) {
    case ShowStep::kStartUp: return "start-up";
    case ShowStep::kTitle: return "title";
    case ShowStep::kWipe: return "row wipe";
    case ShowStep::kStretch: return "stretch";
    case ShowStep::kCycling: return "colour cycling";
    case ShowStep::kPulse: return "pulse";
    case ShowStep::kEndScreen: return "end screen";
    case ShowStep::kEnd: return "end";
  }
  return "";
}

void ClearShowState() {
  PhaseCounter = 0;
  SceneCounter = 0;
  RotationOffset = 0;
  RainbowPalette.fill(0);
  PicturePalette.fill(0);
  CurrentStep = ShowStep::kStartUp;
}
