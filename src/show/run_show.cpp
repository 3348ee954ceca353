#include "show/run_show.h"

#include "machine/bios.h"
#include "machine/runtime.h"
#include "show/show_state.h"

void RunShow() {
  ClearShowState();
  RuntimeStartup();
  SeedRandomFromClock();
  SceneCounter = 1;
  SetVideoMode(0x13);
  SetVideoMode(0x03);
  EndProgram();
}
