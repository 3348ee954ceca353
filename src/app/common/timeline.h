// Where the show's scenes begin and where it ends, found by playing it
// headless once: the show has no branches, so for the same settings every
// run has the same timeline. A run that would wait for a picture file with
// no data yet (a terminal) stops there: the rest is learnt as the show plays.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/machine.h"
#include "show/state/show_state.h"

struct SceneMark {
  uint64_t retrace;  // the scene's first frame
  ShowStep step;
};

struct ShowTimeline {
  uint64_t lastRetrace = 0;            // the last retrace before the program ends, or the last one known
  bool complete = false;               // whether the end is known: lastRetrace and status are the show's
  int status = 0;                      // the program's exit status
  std::vector<SceneMark> scenes;       // in order; the wipes between scenes are not marked
  std::vector<uint64_t> consoleLines;  // the first retrace after console output in text mode

  // A run has reached `retrace` in `step`: what was not known is noted.
  void Reach(uint64_t retrace, ShowStep step);
  // The first frame of the scene before the one holding `retrace` (or that
  // scene's own start when `retrace` is well into it), and of the scene after.
  uint64_t PreviousSceneStart(uint64_t retrace) const;
  uint64_t NextSceneStart(uint64_t retrace) const;
  // Where a break made at `retrace` ends the show: its next console output,
  // or its end; nothing when that lies beyond what is known.
  std::optional<uint64_t> BreakEnd(uint64_t retrace) const;

 private:
  ShowStep lastStep_ = ShowStep::kStartUp;
};

// Plays the show with `config`'s settings and files (its other attachments
// are not used) on a machine of its own and notes its timeline.
ShowTimeline MeasureShow(MachineConfig config);
