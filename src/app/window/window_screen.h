// The viewer's screen in an SDL window: presents frames, sharp and in 4:3,
// with the overlays, and turns the window's input into viewer actions.
//
// Two ways to draw. With a graphics card the small frame is uploaded and the
// GPU scales it. Without one, the frame is scaled here, once per changed
// frame, by the same scaler as the videos, straight into the window's own
// surface, with the overlays blended on it: SDL's renderer on the CPU would
// scale several times slower and copy the picture twice more.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/scale_frame.h"
#include "app/viewer/overlay.h"
#include "app/viewer/viewer.h"
#include "app/window/renderer_probe.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class WindowScreen : public ViewerScreen {
 public:
  static constexpr const char* kTitle = "mud  pinwheel.";
  static constexpr int kWidth = 960, kHeight = 720;

  // Opens the window (SDL's video must be initialised); screenshots go to
  // `screenshotDir`. `probe`, when it answers that OpenGL has a graphics card,
  // moves drawing there. On failure returns nothing and tells why in `error`.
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
  bool UseGraphicsCard();
  bool UseSurface();
  void Handle(const SDL_Event& event, Viewer& viewer);
  void CheckStops();
  void Layout();
  void Upload(const Image& frame);
  void Draw(const Viewer& viewer);
  void DrawOnSurface(const Image& frame, const Viewer& viewer);
  void DrawOverlays(const Viewer& viewer);
  void DestroyTextures();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // with a graphics card; none: the window's surface
  bool targets_ = false;               // the renderer draws into textures (for the sharp stage)
  std::optional<RendererProbe> probe_;
  std::string screenshotDir_;

  int outWidth_ = 0, outHeight_ = 0;
  Rect picture_;
  SDL_Texture* frame_ = nullptr;    // the frame at one texel a pixel
  SDL_Texture* sharp_ = nullptr;    // the frame at whole-number magnification
  SDL_Texture* overlay_ = nullptr;  // the overlays, over the whole drawable area
  int frameWidth_ = 0, frameHeight_ = 0;
  uint64_t uploaded_ = UINT64_MAX;  // the viewer's frame serial in frame_
  std::optional<FrameScaler> scaler_;
  Image pixels_, overlayCanvas_;
};

// Asks the window to end the program (status 255) as soon as it can.
// Async-signal-safe: for a SIGTERM handler.
void RequestQuit();
