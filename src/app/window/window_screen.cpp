#include "app/window/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "app/window/screenshot.h"
#include "app/window/window_icon.h"
#include "app/window/window_keys.h"
#include "app/window/window_layout.h"
#include "machine/program_end.h"

namespace {

constexpr int kClosedStatus = 255;
// Waits at least this long sleep in SDL's event wait, so that input ends them.
constexpr auto kLongWait = std::chrono::milliseconds(100);

volatile std::sig_atomic_t quitStatus = 0;  // a quit asked for, with its status

}  // namespace

void RequestQuit(int status) { quitStatus = status; }

void EndIfQuitWhileBlocked() {
  if (quitStatus) throw ProgramEnd{quitStatus};
  std::vector<SDL_Event> later;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool closed = event.type == SDL_QUIT ||
                        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    const std::optional<ViewerAction> action =
        event.type == SDL_KEYDOWN ? ActionForKey(event.key) : std::optional<ViewerAction>();
    if (closed || action == ViewerAction::kQuit) throw ProgramEnd{kClosedStatus};
    later.push_back(event);
  }
  for (SDL_Event& kept : later) SDL_PushEvent(&kept);  // for the viewer, once the show goes on
}

std::unique_ptr<WindowScreen> WindowScreen::Open(bool fullscreen, std::string screenshotDir,
                                                 std::optional<RendererProbe> probe, std::string& error) {
  std::unique_ptr<WindowScreen> screen(new WindowScreen);
  screen->screenshotDir_ = std::move(screenshotDir);
  screen->probe_ = std::move(probe);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  screen->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
  if (!screen->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(screen->window_, 320, 240);
  std::vector<uint32_t> icon = WindowIconPixels();
  if (SDL_Surface* surface = icon.empty() ? nullptr
                                          : SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kWindowIconSize, kWindowIconSize,
                                                                               32, kWindowIconSize * 4,
                                                                               SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(screen->window_, surface);
    SDL_FreeSurface(surface);
  }
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
  // No vsync: presenting must never wait for the display's own refresh, which
  // is rarely the VGA's 70 Hz.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Drawing starts on the CPU, at once; a graphics card, once the probe has
  // found one, takes over. A renderer the user names is used as it is.
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (named) screen->probe_.reset();
  if (!named) screen->surface_ = SurfacePicture::Create(screen->window_);
  if (!screen->surface_) screen->gpu_ = GpuPicture::Create(screen->window_);
  if (!screen->surface_ && !screen->gpu_) {
    error = SDL_GetError();
    return nullptr;
  }
  screen->Layout();
  return screen;
}

WindowScreen::~WindowScreen() {
  gpu_.reset();
  if (window_) SDL_DestroyWindow(window_);
}

void WindowScreen::Layout() {
  int width = 0, height = 0;
  if (!(gpu_ ? gpu_->OutputSize(width, height) : surface_->OutputSize(width, height))) return;
  outWidth_ = width;
  outHeight_ = height;
  picture_ = FitPicture(width, height);
}

void WindowScreen::Present(const Image& frame, const Viewer& viewer) {
  CheckStops();
  Layout();
  if (gpu_) gpu_->Present(frame, viewer.FrameSerial(), picture_, viewer);
  else surface_->Present(frame, picture_, viewer);
}

void WindowScreen::CheckStops() {
  if (quitStatus) throw ProgramEnd{quitStatus};
  if (probe_ && probe_->Poll()) {
    const bool graphicsCard = *probe_->Poll();
    probe_.reset();
    if (graphicsCard && !gpu_) {
      surface_.reset();
#if SDL_VERSION_ATLEAST(2, 28, 0)
      SDL_DestroyWindowSurface(window_);  // a renderer is refused on a window that has one
#endif
      gpu_ = GpuPicture::Create(window_);
      if (!gpu_) surface_ = SurfacePicture::Create(window_);
      if (!gpu_ && !surface_) {
        std::fprintf(stderr, "mudpinwheel: cannot draw in the window (SDL: %s)\n", SDL_GetError());
        throw ProgramEnd{kClosedStatus};
      }
    }
  }
}

void WindowScreen::WaitForInput(Viewer& viewer, std::optional<WallClock::time_point> until) {
  using std::chrono::milliseconds;
  CheckStops();
  SDL_Event event;
  const WallClock::time_point end = until ? *until : WallClock::now() + kLongWait;
  const auto rest = std::chrono::duration_cast<milliseconds>(end - WallClock::now());
  bool got = false;
  if (rest >= kLongWait) {
    // Paused: asleep until input comes, or the time to look for a stop.
    got = SDL_WaitEventTimeout(&event, int(rest.count()));
  } else {
    // Between frames: a plain sleep keeps the beat, where SDL's event wait
    // counts whole milliseconds and costs more; input waits a frame at most.
    std::this_thread::sleep_until(end);
    got = SDL_PollEvent(&event);
  }
  while (got) {
    Handle(event, viewer);
    got = SDL_PollEvent(&event);
  }
  CheckStops();
}

void WindowScreen::Handle(const SDL_Event& event, Viewer& viewer) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramEnd{kClosedStatus};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{kClosedStatus};
      // Shown again or resized: the frame on the screen, at once.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Present(viewer.Frame(), viewer);
      }
      break;
    case SDL_KEYDOWN:
      if (std::optional<ViewerAction> action = ActionForKey(event.key)) viewer.Act(*action);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN: {
      // Mouse positions are in window points; the picture is laid out in pixels.
      int w = 1, h = 1;
      SDL_GetWindowSize(window_, &w, &h);
      const bool motion = event.type == SDL_MOUSEMOTION;
      const int x = (motion ? event.motion.x : event.button.x) * outWidth_ / std::max(1, w);
      const int y = (motion ? event.motion.y : event.button.y) * outHeight_ / std::max(1, h);
      const bool inside = x >= picture_.x && x < picture_.x + picture_.width && y >= picture_.y &&
                          y < picture_.y + picture_.height;
      if (motion && inside) viewer.PointerMoved();
      if (!motion && event.button.button == SDL_BUTTON_LEFT && viewer.Overlays().seekBar) {
        if (std::optional<double> at = SeekBarFraction(picture_, x, y)) viewer.SeekToFraction(*at);
      }
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (gpu_) gpu_->DropTextures();  // lost with the device; made again for the next frame
      break;
    default: break;
  }
}

void WindowScreen::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

std::string WindowScreen::SaveScreenshot(const Image& frame, uint64_t retrace) {
  return WriteScreenshot(screenshotDir_, frame, retrace);
}
