/*
 * Gives the show's steps their display names and resets the storage of the machine bound to the
 * thread.
 */
#include "show/state/show_state.h"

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
  // Reached only by a value outside the enumeration, as every enumerator returns above.
  return "";
}

void ClearShowState() {
  ShowState& state = CurrentShowState();
  state.phaseCounter = 0;
  state.sceneCounter = 0;
  state.rotationOffset = 0;
  state.rainbowPalette.fill(0);
  state.picturePalette.fill(0);
  state.currentStep = ShowStep::kStartUp;
}
