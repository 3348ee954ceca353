#include "app/window/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/window/screenshot.h"
#include "app/window/window_icon.h"
#include "app/window/window_layout.h"

namespace {

// Waits at least this long sleep in SDL's event wait, so that input ends them.
constexpr auto kLongWait = std::chrono::milliseconds(100);

volatile std::sig_atomic_t quitStatus = 0;  // a quit asked for, with its status

}  // namespace

void RequestQuit(int status) { quitStatus = status; }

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
  if (SDL_Surface* surface = icon.empty()
                                 ? nullptr
                                 : SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kWindowIconSize, kWindowIconSize, 32,
                                                                      kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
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
  screen->system_ = WindowSystem::For(screen->window_);  // once SDL has made the window it draws in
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

void WindowScreen::Present(const ScreenContent& content) {
  if (!gpu_ && !surface_) return;  // no way to draw: the next wait says so
  Layout();
  seekBarShown_ = content.overlays.seekBar;
  if (gpu_) gpu_->Present(content, picture_);
  else surface_->Present(content, picture_);
}

bool WindowScreen::Stopped() {
  if (quitStatus || (system_ && system_->Destroyed())) return true;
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
      system_ = WindowSystem::For(window_);  // OpenGL may have made the window anew
      if (!gpu_ && !surface_)
        std::fprintf(stderr, "mudpinwheel: cannot draw in the window (SDL: %s)\n", SDL_GetError());
    }
  }
  return !gpu_ && !surface_;
}

ViewerInputs WindowScreen::WaitForInput(std::optional<WallClock::time_point> until) {
  using std::chrono::milliseconds;
  ViewerInputs inputs;
  if (Stopped()) return {{ViewerAction::kClose, -1, quitStatus}};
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
    Translate(event, inputs);
    got = SDL_PollEvent(&event);
  }
  if (!heldSinceOpen_.empty()) ForgetReleasedKeys();
  if (Stopped()) inputs.push_back({ViewerAction::kClose, -1, quitStatus});
  return inputs;
}

// A key held since the window opened and released before it repeated gives
// SDL no release: the window system says which are still down.
void WindowScreen::ForgetReleasedKeys() {
  std::vector<SDL_Keycode> down;
  for (const SDL_KeyboardEvent& key : system_->HeldKeys()) down.push_back(key.keysym.sym);
  std::erase_if(heldSinceOpen_,
                [&](SDL_Keycode key) { return std::find(down.begin(), down.end(), key) == down.end(); });
}

double WindowScreen::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

bool WindowScreen::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void WindowScreen::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

std::string WindowScreen::SaveScreenshot(const Image& frame, uint64_t retrace) {
  return WriteScreenshot(screenshotDir_, frame, retrace);
}
