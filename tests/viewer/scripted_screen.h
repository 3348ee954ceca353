// A viewer screen for tests, on a clock of its own: time moves only when
// the viewer waits (to the moment it waits for) and when a frame is drawn
// (`drawCost`); `script` gives the input of each wait.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/output_failure.h"
#include "app/viewer/viewer_screen.h"

namespace viewer_testing {

using namespace std::chrono_literals;

struct Shown {
  uint64_t retrace;
  uint64_t serial;
  std::vector<uint32_t> pixels;
  ScreenContent content;
  WallClock::time_point at;  // on the screen's clock
};

class ScriptedScreen : public ViewerScreen {
 public:
  // What was drawn last is what a Show shows, at the time it is shown.
  void Draw(const ScreenContent& content) override {
    drawn = Shown{content.retrace, content.frameSerial, content.frame->pixels, content, now_};
    drawn->content.frame = nullptr;
    ++draws;
    now_ += drawCost;
  }
  void Show() override {
    if (!drawn) return;
    shown.push_back(*drawn);
    shown.back().at = now_;
    drawn.reset();
  }
  ViewerInputs WaitForInput(std::optional<WallClock::time_point> until) override {
    ++waits;
    if (until) now_ = std::max(now_, *until);
    return script ? script() : ViewerInputs{};
  }
  bool Fullscreen() const override { return fullscreen; }
  void SetFullscreen(bool on) override { fullscreen = on; }
  std::string SaveScreenshot(const Image& frame, uint64_t retrace) override {
    shots.push_back(retrace);
    if (!shotFailure.empty()) throw OutputFailure{shotFailure};
    return frame.pixels.empty() ? "" : "shot-" + std::to_string(retrace);
  }
  std::string StartClip(const ClipRequest& clip) override {
    if (!writesClips) return "";
    if (!clipFailure.empty()) throw OutputFailure{clipFailure};
    clips.push_back(clip);
    return "clip-" + std::to_string(clips.size()) + ".mp4";
  }
  WallClock::time_point Now() const override { return now_; }
  double RefreshRate() const override { return refresh; }

  std::vector<Shown> shown;
  double refresh = 0;  // Hz
  std::function<ViewerInputs()> script;
  std::optional<Shown> drawn;  // not shown yet
  WallClock::duration drawCost = 0ns;
  int draws = 0, waits = 0;
  bool fullscreen = false;
  std::vector<uint64_t> shots;
  std::string shotFailure;  // what saving a screenshot fails with; empty: it works
  bool writesClips = false;  // else the screen writes none, as the page
  std::vector<ClipRequest> clips;
  std::string clipFailure;

 private:
  WallClock::time_point now_ = WallClock::time_point() + 1h;
};

inline ViewerInputs Do(ViewerAction action, double at = -1) { return {{action, at}}; }

}  // namespace viewer_testing
