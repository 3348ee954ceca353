#include "app/window/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/common/process_setup.h"
#include "app/viewer/clip_request.h"
#include "app/window/screenshot.h"
#include "app/window/window_icon.h"
#include "app/window/window_layout.h"

namespace {

// Waits at least this long sleep in SDL's event wait, so that input ends them.
constexpr auto kLongWait = std::chrono::milliseconds(100);
// SDL keeps a change of focus back for 200 ms after its event: for this
// long after the server was last heard, SDL is asked for events at every wait.
constexpr auto kSdlHoldsEvents = std::chrono::milliseconds(250);
// The longest SDL goes without being asked for events (it renews the
// screen saver's suspension when asked).
constexpr auto kLongestUnlooked = std::chrono::seconds(1);

volatile std::sig_atomic_t quitStatus = 0;  // a quit asked for, with its status

}  // namespace

void RequestQuit(int status) { quitStatus = status; }

std::unique_ptr<WindowScreen> WindowScreen::Open(bool fullscreen, bool crt, std::string screenshotDir,
                                                 std::optional<RendererProbe> probe, std::string& error) {
  std::unique_ptr<WindowScreen> screen(new WindowScreen);
  screen->crt_ = crt;
  screen->screenshotDir_ = std::move(screenshotDir);
  screen->probe_ = std::move(probe);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  screen->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
  if (!screen->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(screen->window_, 320, 240);
  SDL_SetWindowMaximumSize(screen->window_, kLargestSide, kLargestSide);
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
  if (!named) screen->surface_ = SurfacePicture::Create(screen->window_, screen->crt_);
  if (!screen->surface_) screen->gpu_ = GpuPicture::Create(screen->window_, screen->crt_);
  if (!screen->surface_ && !screen->gpu_) {
    error = SDL_GetError();
    return nullptr;
  }
  screen->system_ = WindowSystem::For(screen->window_);  // once SDL has made the window it draws in
  screen->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight};
  if (fullscreen) screen->PlaceUnmanaged();
  screen->Layout();
  return screen;
}

// The window goes at once; a clip being written is finished first.
WindowScreen::~WindowScreen() {
  gpu_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (clip_ && !clip_->Done()) std::fprintf(stderr, "mudpinwheel: finishing the clip first\n");
}

void WindowScreen::Layout() {
  int width = 0, height = 0;
  if (!(gpu_ ? gpu_->OutputSize(width, height) : surface_->OutputSize(width, height))) return;
  outWidth_ = width;
  outHeight_ = height;
  picture_ = FitPicture(width, height);
}

// A window larger than what is drawn (made so without a window manager to
// keep to the largest size) is asked to shrink, and drawn once it has: the
// resize brings a redraw.
bool WindowScreen::ShrinkIfTooLarge() {
  WindowSize points, pixels;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  SDL_GetWindowSizeInPixels(window_, &pixels.width, &pixels.height);
  const WindowSize capped = CappedWindowSize(points, pixels);
  if (capped == points) return false;
  SDL_SetWindowSize(window_, capped.width, capped.height);
  return true;
}

void WindowScreen::Draw(const ScreenContent& content) {
  if (!gpu_ && !surface_) return;  // no way to draw: the next wait says so
  if (ShrinkIfTooLarge()) return;
  Layout();
  seekBarShown_ = content.overlays.seekBar;
  if (gpu_) gpu_->Draw(content, picture_);
  else surface_->Draw(content, picture_);
}

void WindowScreen::Show() {
  if (gpu_) {
    gpu_->Show();
  } else if (surface_) {
    surface_->Show();
    // SDL waits for the server after putting the picture on the window.
    if (system_) system_->Answered();
  }
}

bool WindowScreen::Stopped(ViewerInputs& inputs) {
  if (quitStatus || (system_ && system_->Destroyed())) return true;
  if (probe_ && probe_->Poll()) {
    const bool graphicsCard = *probe_->Poll();
    probe_.reset();
    if (graphicsCard && !gpu_) {
      surface_.reset();
#if SDL_VERSION_ATLEAST(2, 28, 0)
      SDL_DestroyWindowSurface(window_);  // a renderer is refused on a window that has one
#endif
      gpu_ = GpuPicture::Create(window_, crt_);
      if (!gpu_) surface_ = SurfacePicture::Create(window_, crt_);
      system_ = WindowSystem::For(window_);  // OpenGL may have made the window anew
      if (!gpu_ && !surface_)
        std::fprintf(stderr, "mudpinwheel: cannot draw in the window (SDL: %s)\n", SDL_GetError());
      inputs.push_back({ViewerAction::kRedraw});  // what was drawn went with the old way
    }
  }
  return !gpu_ && !surface_;
}

ViewerInputs WindowScreen::WaitForInput(std::optional<WallClock::time_point> until) {
  using std::chrono::milliseconds;
  ViewerInputs inputs;
  // Asked before the wait, not after it, when a frame is due: whether the
  // window is still there takes a round trip to the window system.
  if (Stopped(inputs)) return {{ViewerAction::kClose, -1, quitStatus}};
  SDL_Event event;
  const WallClock::time_point end = until ? *until : WallClock::now() + kLongWait;
  const auto rest = std::chrono::duration_cast<milliseconds>(end - WallClock::now());
  if (system_ && !gpu_) {
    WaitOnServer(end, inputs);
  } else if (rest >= kLongWait) {
    // Paused: asleep until input comes, or the time to look for a stop.
    if (SDL_WaitEventTimeout(&event, int(rest.count()))) {
      Translate(event, inputs);
      TakeEvents(inputs);
    }
  } else {
    // A plain sleep keeps the beat, where SDL's event wait counts whole
    // milliseconds and costs more; input waits a frame at most.
    std::this_thread::sleep_until(end);
    TakeEvents(inputs);
  }
  if (!heldSinceOpen_.empty()) ForgetReleasedKeys();
  if (clip_) clip_->Poll(inputs);
  if (quitStatus || (system_ && system_->Gone())) inputs.push_back({ViewerAction::kClose, -1, quitStatus});
  return inputs;
}

void WindowScreen::TakeEvents(ViewerInputs& inputs) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, inputs);
  if (system_) system_->EventsTaken();
  lastTaken_ = WallClock::now();
}

// Asleep on the connection to the X server until `end` (the frame is due,
// or paused, the time to look for a stop), so that input ends the wait as
// it comes. SDL looks for events
// only where some can be waiting, as each of its looks costs several reads
// of the connection: in SDL's queue or Xlib's, come while asleep, or kept
// back by SDL for a while (a change of focus takes effect once it has
// lasted); and at least once in a while, for SDL's own timers.
void WindowScreen::WaitOnServer(WallClock::time_point end, ViewerInputs& inputs) {
  const WallClock::time_point now = WallClock::now();
  if (now < serverHeardUntil_ || now - lastTaken_ >= kLongestUnlooked ||
      SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || system_->EventsWaiting()) {
    TakeEvents(inputs);
  }
  while (inputs.empty() && !quitStatus && system_->AwaitServer(end)) {
    serverHeardUntil_ = WallClock::now() + kSdlHoldsEvents;
    TakeEvents(inputs);
  }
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
  if (on && !Fullscreen()) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  PlaceUnmanaged();
}

// SDL takes the window to be the size it asked for: the screen's, or the
// one it had before fullscreen. Without a manager it is made so here.
void WindowScreen::PlaceUnmanaged() {
  if (!system_ || system_->Managed()) return;
  SDL_Rect screen, r = windowed_;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
  if (Fullscreen()) {
    r = screen;
  } else {
    if (SDL_WINDOWPOS_ISCENTERED(r.x)) r.x = screen.x + (screen.w - r.w) / 2;
    if (SDL_WINDOWPOS_ISCENTERED(r.y)) r.y = screen.y + (screen.h - r.h) / 2;
    SDL_SetWindowSize(window_, r.w, r.h);
  }
  system_->Place(r.x, r.y, r.w, r.h);
}

std::string WindowScreen::SaveScreenshot(const Image& frame, uint64_t retrace) {
  return WriteScreenshot(screenshotDir_, frame, retrace);
}

std::string WindowScreen::StartClip(const ClipRequest& clip) {
  std::string file = FreeClipName(screenshotDir_, clip.first, clip.last);
  clip_ = ClipJob::Start(ExecutableFolder() + "/mudpinwheel-record", ClipArguments(clip, file), file);
  return file;
}
