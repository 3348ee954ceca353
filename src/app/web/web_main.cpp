// The show in a web browser. web/app.js calls mud_play through ccall; it runs
// asynchronously (Asyncify), sleeping whenever the virtual clock is ahead or
// the viewer is paused, until the program ends.
#include <emscripten.h>

#include <cstdio>

#include "app/common/host_clock.h"
#include "app/viewer/viewer.h"
#include "app/web/browser_screen.h"
#include "machine/machine.h"
#include "machine/scanout/scanout.h"

namespace {

// One for the page's lifetime: the picture the page draws stays in its memory.
BrowserScreen screen;

}  // namespace

extern "C" {

// Plays the show once on a fresh machine and returns its exit status (255
// when the viewer quit). seed: the random generator's start state, or
// negative for the time of day; startSeconds: where to begin; speed: one of
// the viewer's speeds; loop: start again at the end; pc: the PC's name, an
// unknown one ignored with a warning.
EMSCRIPTEN_KEEPALIVE int mud_play(double seed, double startSeconds, int paused, double speed, int loop,
                                  const char* pc) {
  ViewerSettings settings;
  if (seed >= 0) settings.machine.seed = uint32_t(seed);
  settings.machine.pc = FindPcProfile(pc);
  if (!settings.machine.pc) {
    std::fprintf(stderr, "mudpinwheel: ignoring pc=%s: the PC is one of %s\n", pc, PcProfileNames().c_str());
  }
  settings.machine.startTime = HostTimeOfDay();
  settings.startSeconds = startSeconds;
  settings.paused = paused != 0;
  settings.speed = speed;
  settings.loop = loop != 0;
  settings.pictureHelp = "the page plays the datas1.dat, datas2.dat and datas3.dat beside it";
  Viewer viewer(screen);
  const int status = viewer.Play(settings);
  Image end;
  ScanOutNow(end);
  screen.ShowEnd(end, viewer.Content());
  return status;
}

}  // extern "C"
