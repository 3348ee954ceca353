// The show in a web browser. web/app.js calls mud_play through ccall; it runs
// asynchronously (Asyncify), sleeping whenever the virtual clock is ahead or
// the viewer is paused, until the program ends.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/common/crt_look.h"
#include "app/common/host_clock.h"
#include "app/common/picture_files.h"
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
  settings.pictureHelp = "the page plays the " + PictureFileNames() + " beside it";
  settings.pcChoice = "?pc=NAME";
  settings.quiet = true;  // the page's help button says where the keys are
  Viewer viewer(screen);
  const int status = viewer.Play(settings);
  Image end;
  ScanOutNow(end);
  screen.ShowEnd(end, viewer.Content());
  return status;
}

// The PCs by name, "instant,386sx-16,...", for the page's choice.
EMSCRIPTEN_KEEPALIVE const char* mud_pc_names() {
  static const std::string names = PcProfileNames(",");
  return names.c_str();
}

// The seed the running show (or the last one) was seeded with: a link with
// it plays the same cloud.
EMSCRIPTEN_KEEPALIVE double mud_seed() { return MachineView().runtime.seedUsed; }

// The CRT look's pattern at that size, as bytes R, G, B, A, for the page to
// multiply the picture by; valid until the next call.
EMSCRIPTEN_KEEPALIVE const uint32_t* mud_crt_pattern(int width, int height) {
  static std::vector<uint32_t> pattern;
  pattern = CrtLook(width, height).Pattern();
  for (uint32_t& p : pattern) p = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
  return pattern.data();
}

}  // extern "C"
