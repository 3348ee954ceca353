#include "app/viewer/timeline.h"

#include <exception>
#include <string>

#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

// Frames into a scene after which PgUp goes to its start rather than the
// scene before: about a second.
constexpr uint64_t kSceneRestartFrames = 70;

class StepRecorder : public FrameSink {
 public:
  explicit StepRecorder(ShowTimeline& timeline) : timeline_(timeline) {}
  bool WantsFrame(uint64_t) const override { return false; }
  void OnRetrace(uint64_t retrace, Ticks, const Image*) override {
    timeline_.lastRetrace = retrace;
    // Steps that run between two retraces leave no frame of their own.
    if (CurrentStep == last_) return;
    last_ = CurrentStep;
    if (CurrentStep != ShowStep::kWipe) timeline_.scenes.push_back({retrace, CurrentStep});
  }

 private:
  ShowTimeline& timeline_;
  ShowStep last_ = ShowStep::kStartUp;
};

struct HostStop {
  std::exception_ptr reason;
};

// The host's callback for waits (the context), while measuring: whatever it
// throws to end the program (a quit, a stop signal) is carried past the
// show's own end.
void WhileMeasuring(void* host) {
  try {
    (*static_cast<const HostCallback*>(host))();
  } catch (...) {
    throw HostStop{std::current_exception()};
  }
}

}  // namespace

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

ShowTimeline MeasureShow(MachineConfig config) {
  ShowTimeline timeline;
  StepRecorder recorder(timeline);
  std::string console;
  config.sink = &recorder;
  config.trace = nullptr;
  config.console = &console;
  HostCallback host = config.whileBlocked;
  if (host) config.whileBlocked = {WhileMeasuring, &host};
  StartMachine(config);
  try {
    RunShow();
  } catch (const ProgramEnd& end) {
    timeline.status = end.status;
  } catch (const HostStop& stop) {
    std::rethrow_exception(stop.reason);
  }
  return timeline;
}
