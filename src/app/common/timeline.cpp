#include "app/common/timeline.h"

#include <string>

#include "machine/devices/bios.h"
#include "show/play_show.h"

namespace {

// Frames into a scene after which PgUp goes to its start rather than the
// scene before: about a second.
constexpr uint64_t kSceneRestartFrames = 70;

// Console output in text mode is what moves the BIOS cursor there.
class StepRecorder : public FrameSink {
 public:
  explicit StepRecorder(ShowTimeline& timeline) : timeline_(timeline) {}
  bool WantsFrame(uint64_t) const override { return false; }
  void OnRetrace(uint64_t retrace, Ticks, const Image*) override {
    timeline_.Reach(retrace, CurrentStep);
    const BiosState& bios = MachineView().bios;
    const bool moved = bios.cursorRow != cursor_.cursorRow || bios.cursorColumn != cursor_.cursorColumn;
    if (moved && IsTextMode(MachineView().vga.mode)) timeline_.consoleLines.push_back(retrace);
    cursor_ = bios;
  }

 private:
  ShowTimeline& timeline_;
  BiosState cursor_;
};

// Thrown to stop measuring where the show would wait for a picture's data.
struct Blocked {};
void StopMeasuring(void*) { throw Blocked{}; }

}  // namespace

void ShowTimeline::Reach(uint64_t retrace, ShowStep step) {
  if (retrace <= lastRetrace) return;
  lastRetrace = retrace;
  // Steps that run between two retraces leave no frame of their own.
  if (step == lastStep_) return;
  lastStep_ = step;
  if (step != ShowStep::kWipe) scenes.push_back({retrace, step});
}

uint64_t ShowTimeline::PreviousSceneStart(uint64_t retrace) const {
  uint64_t target = 1;
  for (const SceneMark& scene : scenes) {
    if (scene.retrace + kSceneRestartFrames > retrace) break;
    target = scene.retrace;
  }
  return target;
}

uint64_t ShowTimeline::NextSceneStart(uint64_t retrace) const {
  for (const SceneMark& scene : scenes) {
    if (scene.retrace > retrace) return scene.retrace;
  }
  return lastRetrace;
}

std::optional<uint64_t> ShowTimeline::BreakEnd(uint64_t retrace) const {
  for (uint64_t line : consoleLines) {
    if (line > retrace) return line;
  }
  if (complete) return lastRetrace;
  return std::nullopt;
}

ShowTimeline MeasureShow(MachineConfig config) {
  ShowTimeline timeline;
  std::string console;
  StepRecorder recorder(timeline);
  config.sink = &recorder;
  config.trace = nullptr;
  config.console = &console;
  config.whileBlocked = {StopMeasuring, nullptr};
  Machine machine;
  try {
    timeline.status = PlayShow(machine, config);
    timeline.complete = true;
  } catch (const Blocked&) {
  }
  return timeline;
}
