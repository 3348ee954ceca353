// The viewer's screen in an SDL window: presents frames, sharp and in 4:3,
// with the overlays, and turns the window's input into viewer actions.
// Drawing starts on the CPU, into the window's surface, at once; when the
// renderer probe finds a graphics card, drawing moves there.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/viewer/overlay.h"
#include "app/viewer/viewer.h"
#include "app/window/gpu_picture.h"
#include "app/window/renderer_probe.h"
#include "app/window/surface_picture.h"

struct SDL_Window;
union SDL_Event;

class WindowScreen : public ViewerScreen {
 public:
  static constexpr const char* kTitle = "mud  pinwheel.";
  static constexpr int kWidth = 960, kHeight = 720;

  // Opens the window (SDL's video must be initialised); screenshots go to
  // `screenshotDir`. With a renderer named in SDL_RENDER_DRIVER, that one
  // draws and `probe` is not asked. On failure returns nothing and tells why
  // in `error`.
  static std::unique_ptr<WindowScreen> Open(bool fullscreen, std::string screenshotDir,
                                            std::optional<RendererProbe> probe, std::string& error);
  ~WindowScreen() override;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  void Present(const Image& frame, const Viewer& viewer) override;
  void WaitForInput(Viewer& viewer, std::optional<WallClock::time_point> until) override;
  void ToggleFullscreen() override;
  std::string SaveScreenshot(const Image& frame, uint64_t retrace) override;

 private:
  WindowScreen() = default;
  void Handle(const SDL_Event& event, Viewer& viewer);
  void CheckStops();
  void Layout();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GpuPicture> gpu_;          // with a graphics card
  std::unique_ptr<SurfacePicture> surface_;  // else
  std::optional<RendererProbe> probe_;
  std::string screenshotDir_;
  int outWidth_ = 0, outHeight_ = 0;
  Rect picture_;
};

// Asks the window to end the program with `status` (not 0) as soon as it
// can. Async-signal-safe: for the handlers of SIGTERM and SIGINT.
void RequestQuit(int status);

// For the machine's waits on the host (a picture file that blocks when read):
// a quit request (with its status), the window closed, Esc or Q (255) end it;
// other input is kept for when the show goes on.
void EndIfQuitWhileBlocked();
