// The viewer's screen in an SDL window: presents frames, sharp and in 4:3,
// with the overlays, and gathers the window's input for the viewer.
// Drawing starts on the CPU, into the window's surface, at once; when the
// renderer probe finds a graphics card, drawing moves there.
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer/overlay.h"
#include "app/viewer/viewer_screen.h"
#include "app/window/clip_job.h"
#include "app/window/gpu_picture.h"
#include "app/window/renderer_probe.h"
#include "app/window/surface_picture.h"
#include "app/window/window_system.h"

class WindowScreen : public ViewerScreen {
 public:
  static constexpr const char* kTitle = "mud  pinwheel.";
  static constexpr int kWidth = 960, kHeight = 720;

  // Opens the window (SDL's video must be initialised); screenshots go to
  // `screenshotDir`; `crt` lays the CRT look over the picture. With a renderer named in SDL_RENDER_DRIVER, that one
  // draws and `probe` is not asked. On failure returns nothing and tells why
  // in `error`.
  static std::unique_ptr<WindowScreen> Open(bool fullscreen, bool crt, std::string screenshotDir,
                                            std::optional<RendererProbe> probe, std::string& error);
  ~WindowScreen() override;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  void Draw(const ScreenContent& content) override;
  void Show() override;
  ViewerInputs WaitForInput(std::optional<WallClock::time_point> until) override;
  bool Fullscreen() const override;
  double RefreshRate() const override;
  // Both ways of drawing, and the screenshots, scale from the indices.
  bool TakesIndexLines() const override { return true; }
  void SetFullscreen(bool on) override;
  std::string SaveScreenshot(const Image& frame, uint64_t retrace) override;
  // Beside the screenshots, by the recorder beside this program.
  std::string StartClip(const ClipRequest& clip) override;

 private:
  WindowScreen() = default;
  // What the event asks of the viewer, added to `inputs`.
  void Translate(const SDL_Event& event, ViewerInputs& inputs);
  void Pointer(const SDL_Event& event, ViewerInputs& inputs);
  // A stop that comes without an event (a signal, the window gone, no way to
  // draw); a redraw added to `inputs` when drawing moved to a graphics card.
  bool Stopped(ViewerInputs& inputs);
  void ForgetReleasedKeys();
  // Every event SDL has, as input.
  void TakeEvents(ViewerInputs& inputs);
  void WaitOnServer(WallClock::time_point end, ViewerInputs& inputs);
  void Layout();
  void PlaceUnmanaged();
  bool ShrinkIfTooLarge();

  SDL_Window* window_ = nullptr;
  bool crt_ = false;
  std::unique_ptr<GpuPicture> gpu_;          // with a graphics card
  std::unique_ptr<SurfacePicture> surface_;  // else
  std::optional<RendererProbe> probe_;
  std::optional<WindowSystem> system_;  // what SDL does not tell of the window
  std::string screenshotDir_;
  std::unique_ptr<ClipJob> clip_;  // the clip being written, or the last one
  int outWidth_ = 0, outHeight_ = 0;
  Rect picture_;
  SDL_Rect windowed_{};  // where the window was before fullscreen
  bool seekBarShown_ = false;               // in what was presented last
  bool dragging_ = false;                   // the seek bar's
  bool heldKeysTaken_ = false;              // the keys down when the window opened were looked at
  std::vector<SDL_Keycode> heldSinceOpen_;  // those, while not released, as far as is known
  WallClock::time_point lastTaken_{};         // when SDL was last asked for events
  WallClock::time_point serverHeardUntil_{};  // till when SDL may keep back what the server sent
};

// Asks the window to end the program with `status` (not 0) as soon as it
// can. Async-signal-safe: for the handlers of SIGTERM, SIGHUP and SIGINT.
void RequestQuit(int status);
