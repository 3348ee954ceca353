// The part of the show that the outputs get: all of it, retraces --first to
// --last, times --from to --to (or --duration long), or a scene by name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/timeline.h"
#include "machine/state/frame_timing.h"

// The range as the command line gives it.
struct ClipRequest {
  std::optional<uint64_t> first, last;  // retraces
  std::optional<uint64_t> fromMs, toMs, durationMs;
  std::string scene;  // a name from SceneNames()

  bool Given() const { return first || last || fromMs || toMs || durationMs || !scene.empty(); }
};

// Show time [start, end) in ticks, and the retraces whose frames are on
// screen in it. The frame of retrace r is on screen from retrace r - 1 to r.
struct Clip {
  Ticks start = 0, end = UINT64_MAX;
  uint64_t first = 1, last = UINT64_MAX;
  bool reachesEnd = true;  // it ends where the show does
};

// The names --scene takes: the scenes in the show's order, then "pictures"
// for the three picture scenes together.
const std::vector<std::string>& SceneNames();

// A scene's retraces by its name, from the show's timeline: from its first
// frame to the frame before the next scene's, or to the show's end.
std::optional<std::pair<uint64_t, uint64_t>> SceneRetraces(const ShowTimeline& timeline, const std::string& name);

// Which ranges are consistent (--first with --from is not, nor --to with
// --duration); the one-line reason when they are not.
std::optional<std::string> CheckClipRequest(const ClipRequest& request);

// The clip in the show that `timeline` describes; nothing, with a one-line
// reason in `error`, when it selects no frame.
std::optional<Clip> ResolveClip(const ClipRequest& request, const ShowTimeline& timeline, std::string& error);
