/*
 * Prepares the show's storage and the run-time, plays the scenes in a fixed order with a row wipe
 * before each picture scene, then returns to text mode and ends the program.
 */
#include "show/run_show.h"

#include "effects/row_wipe.h"
#include "effects/title_scene.h"
#include "machine/devices/bios.h"
#include "machine/dos/runtime.h"
#include "pictures/cycling_scene.h"
#include "pictures/pulse_scene.h"
#include "pictures/stretch_scene.h"
#include "show/state/show_state.h"
#include "text/end_screen.h"

namespace {

void Run(ShowStep step, void (*body)()) {
  // Set before the body runs, so a viewer sees the new step from its first frame.
  CurrentStep = step;
  body();
}

}  // namespace

void RunShow() {
  ClearShowState();
  RuntimeStartup();
  SeedRandomFromClock();
  SceneCounter = 1;
  SetVideoMode(kMode320x200x256);
  Run(ShowStep::kTitle, TitleScene);
  Run(ShowStep::kWipe, RowWipe);
  Run(ShowStep::kStretch, StretchScene);
  Run(ShowStep::kWipe, RowWipe);
  Run(ShowStep::kCycling, CyclingScene);
  Run(ShowStep::kWipe, RowWipe);
  Run(ShowStep::kPulse, PulseScene);
  Run(ShowStep::kEndScreen, EndScreen);
  CurrentStep = ShowStep::kEnd;
  SetVideoMode(kModeText80x25);
  EndProgram();
}
