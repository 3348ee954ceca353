#include "show/run_show.h"

#include "effects/row_wipe.h"
#include "effects/title_scene.h"
#include "machine/bios.h"
#include "machine/runtime.h"
#include "pictures/cycling_scene.h"
#include "pictures/pulse_scene.h"
#include "pictures/stretch_scene.h"
#include "show/show_state.h"
#include "text/end_screen.h"

void RunShow() {
  ClearShowState();
  RuntimeStartup();
  SeedRandomFromClock();
  SceneCounter = 1;
  SetVideoMode(0x13);
  TitleScene();
  RowWipe();
  StretchScene();
  RowWipe();
  CyclingScene();
  RowWipe();
  PulseScene();
  EndScreen();
  SetVideoMode(0x03);
  EndProgram();
}
