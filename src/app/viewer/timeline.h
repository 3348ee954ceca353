// Where the show's scenes begin and where it ends, found by playing it
// headless once: the show has no branches, so for the same settings every
// run has the same timeline.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "show/show_state.h"

struct SceneMark {
  uint64_t retrace;  // the scene's first frame
  ShowStep step;
};

struct ShowTimeline {
  uint64_t lastRetrace = 0;  // the last retrace before the program ends
  int status = 0;            // the program's exit status
  std::vector<SceneMark> scenes;  // in order; the wipes between scenes are not marked

  // The first frame of the scene before the one holding `retrace` (or that
  // scene's own start when `retrace` is well into it), and of the scene after.
  uint64_t PreviousSceneStart(uint64_t retrace) const;
  uint64_t NextSceneStart(uint64_t retrace) const;
};

// Plays the show with `config`'s settings (its attachments but `whileBlocked`
// are not used) and notes its timeline. It restarts the machine: no show may
// be running. What `whileBlocked` throws to end the program passes through.
ShowTimeline MeasureShow(MachineConfig config);
