/*
 * Turns a command line's range into one Clip, held both as show time in ticks and as retraces.
 * CheckClipRequest looks at the request alone, so it can run before the show's timeline is known;
 * ResolveClip then needs the timeline, and picks one way of giving the range without testing for
 * mixtures that the check refuses. Scene names go through SceneRetraces, which compares them in
 * the form SceneNames lists.
 */
#include "app/recorder/clip_range.h"

#include <algorithm>
#include <cstdio>

#include "show/state/show_state.h"

namespace {

// "1:02.250" for 62250 ms, as messages give times.
std::string FormatClockTime(uint64_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu.%03llu", static_cast<unsigned long long>(milliseconds / 60000),
                static_cast<unsigned long long>(milliseconds / 1000 % 60),
                static_cast<unsigned long long>(milliseconds % 1000));
  return text;
}

constexpr ShowStep kScenes[] = {ShowStep::kTitle, ShowStep::kStretch, ShowStep::kCycling, ShowStep::kPulse,
                                ShowStep::kEndScreen};
constexpr char kPictureScenes[] = "pictures";

// "colour cycling" is "colour-cycling" on a command line.
std::string CommandLineName(ShowStep step) {
  std::string name = ShowStepName(step);
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

Ticks MillisecondsToTicks(uint64_t ms) { return ms * kTicksPerMillisecond; }

// Rounds down: a part of a millisecond is dropped.
uint64_t TicksToMilliseconds(Ticks t) { return t / kTicksPerMillisecond; }

// The retraces at the ends of [start, end): the frame on screen at start,
// and the one on screen just before end.
uint64_t RetraceShowing(Ticks t) { return t / kTicksPerFrame + 1; }
// Rounds up, as end itself is outside the range: with F ticks a frame, end = 2F gives retrace 2,
// and 2F + 1 gives 3.
uint64_t LastRetraceBefore(Ticks t) { return (t + kTicksPerFrame - 1) / kTicksPerFrame; }

}  // namespace

const std::vector<std::string>& SceneNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (ShowStep step : kScenes) list.push_back(CommandLineName(step));
    list.push_back(kPictureScenes);
    return list;
  }();
  return names;
}

std::optional<std::pair<uint64_t, uint64_t>> SceneRetraces(const ShowTimeline& timeline, const std::string& name) {
  // The picture scenes run from the first of them to the end screen.
  const bool pictures = name == kPictureScenes;
  // For a single scene both names are the same, so one loop serves both cases.
  const std::string firstName = pictures ? CommandLineName(ShowStep::kStretch) : name;
  const std::string lastName = pictures ? CommandLineName(ShowStep::kPulse) : name;
  std::optional<uint64_t> first, last;
  for (size_t i = 0; i < timeline.scenes.size(); ++i) {
    const std::string scene = CommandLineName(timeline.scenes[i].step);
    if (scene == firstName && !first) first = timeline.scenes[i].retrace;
    // A later match replaces last but not first, so a scene that comes twice spans from its first
    // start to its last end. With scenes starting at retraces 1, 101 and 301, the second one gives
    // 101 to 300.
    if (scene == lastName && first) {
      last = i + 1 < timeline.scenes.size() ? timeline.scenes[i + 1].retrace - 1 : timeline.lastRetrace;
    }
  }
  // A scene that starts on the same retrace as the next one has no frame, and counts as not found.
  if (!first || !last || *last < *first) return std::nullopt;
  return std::make_pair(*first, *last);
}

std::optional<std::string> CheckClipRequest(const ClipRequest& r) {
  // These test whether an option was given, not its value, so --from 0 counts as a time.
  const bool retraces = r.first || r.last, times = r.fromMs || r.toMs || r.durationMs;
  if (retraces && (times || !r.scene.empty())) {
    return std::string("--first and --last count retraces: give them without --from, --to, --duration or --scene");
  }
  if (r.toMs && r.durationMs) return std::string("give --to or --duration, not both");
  if (!r.scene.empty() && (r.fromMs || r.toMs)) return std::string("--scene sets where the clip starts: give it with --duration alone");
  if (r.first && r.last && *r.first > *r.last) {
    return "--first " + std::to_string(*r.first) + " comes after --last " + std::to_string(*r.last) +
           ": no retrace to write";
  }
  if (r.fromMs && r.toMs && *r.fromMs >= *r.toMs) {
    return "--from " + FormatClockTime(*r.fromMs) + " is not before --to " + FormatClockTime(*r.toMs) +
           ": no frame to write";
  }
  if (r.durationMs && *r.durationMs == 0) return std::string("--duration 0 selects no frame");
  return std::nullopt;
}

// The kinds of range are tried in order: retraces, scene, times. With nothing given, the clip is
// the whole show.
std::optional<Clip> ResolveClip(const ClipRequest& r, const ShowTimeline& timeline, std::string& error) {
  // Where the show ends, when the measuring run got there.
  const Ticks showEnd = timeline.complete ? Ticks(timeline.lastRetrace) * kTicksPerFrame : UINT64_MAX;
  Clip clip;
  clip.end = showEnd;
  if (r.first || r.last) {
    // Retrace r is on screen from r - 1 to r, so --first 3 --last 5 gives the time from 2 to 5
    // frames.
    clip.start = (r.first.value_or(1) - 1) * kTicksPerFrame;
    if (r.last) clip.end = std::min(showEnd, *r.last * kTicksPerFrame);
  } else if (!r.scene.empty()) {
    auto scene = SceneRetraces(timeline, r.scene);
    if (!scene) {
      error = "the show has no scene " + r.scene + (timeline.complete ? "" : " in what could be played ahead");
      return std::nullopt;
    }
    clip.start = (scene->first - 1) * kTicksPerFrame;
    clip.end = std::min(showEnd, scene->second * kTicksPerFrame);
  } else {
    clip.start = MillisecondsToTicks(r.fromMs.value_or(0));
    if (r.toMs) clip.end = std::min(showEnd, MillisecondsToTicks(*r.toMs));
  }
  // Comes after the start is set, and can only shorten: on a scene of 10 s, a duration of 4 s
  // keeps its first 4 s, and one of 60 s keeps all 10.
  if (r.durationMs) clip.end = std::min(clip.end, clip.start + MillisecondsToTicks(*r.durationMs));
  if (clip.start >= clip.end) {
    error = "the range selects no frame: the show ends at retrace " + std::to_string(timeline.lastRetrace) + " (" +
            FormatClockTime(TicksToMilliseconds(showEnd)) + ")";
    return std::nullopt;
  }
  // Taken from the ticks, so that frames shown for only a part of the clip count too: from 2.5 to
  // 4.2 frames gives retraces 3 to 5.
  clip.first = RetraceShowing(clip.start);
  // UINT64_MAX marks an unknown end; rounding it up would wrap round to a small number.
  clip.last = clip.end == UINT64_MAX ? UINT64_MAX : LastRetraceBefore(clip.end);
  clip.reachesEnd = clip.end == showEnd;
  return clip;
}
