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

volatile std::sig_atomic_t quitFlag = 0;

// The frame as the GPU path uploads it: one texel a pixel, so that the
// 256-colour mode's pixels, two dots each, stay whole blocks when scaled.
const Image& OneDotAPixel(const Image& frame, Image& pixels) {
  if (frame.dotsPerPixel == 1) return frame;
  pixels.width = frame.PixelWidth();
  pixels.height = frame.height;
  pixels.pixels.resize(size_t(pixels.width) * pixels.height);
  for (size_t i = 0; i < pixels.pixels.size(); ++i) pixels.pixels[i] = frame.pixels[i * size_t(frame.dotsPerPixel)];
  return pixels;
}

bool AnyOverlay(const ViewerOverlays& o) { return o.seekBar || o.help || o.inspector || !o.message.empty(); }

}  // namespace

void RequestQuit() { quitFlag = 1; }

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
  if (named ? !screen->UseGraphicsCard() : !screen->UseSurface() && !screen->UseGraphicsCard()) {
    error = SDL_GetError();
    return nullptr;
  }
  screen->Layout();
  return screen;
}

WindowScreen::~WindowScreen() {
  DestroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool WindowScreen::UseGraphicsCard() {
  DestroyTextures();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  return true;
}

// The window's own surface on plain X11 images, not on OpenGL, and only in
// the format the scaler writes.
bool WindowScreen::UseSurface() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface && surface->format->format == SDL_PIXELFORMAT_RGB888;
}

void WindowScreen::DestroyTextures() {
  for (SDL_Texture** texture : {&frame_, &sharp_, &overlay_}) {
    if (*texture) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  frameWidth_ = frameHeight_ = 0;
  uploaded_ = UINT64_MAX;
}

void WindowScreen::Layout() {
  int width = 0, height = 0;
  if (renderer_) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  } else {
    SDL_GetWindowSizeInPixels(window_, &width, &height);
  }
  if (width == outWidth_ && height == outHeight_) return;
  outWidth_ = width;
  outHeight_ = height;
  picture_ = FitPicture(width, height);
  DestroyTextures();
  scaler_.reset();
}

void WindowScreen::Present(const Image& frame, const Viewer& viewer) {
  CheckStops();
  Layout();
  if (!renderer_) return DrawOnSurface(frame, viewer);
  if (viewer.FrameSerial() != uploaded_) {
    Upload(frame);
    uploaded_ = viewer.FrameSerial();
  }
  Draw(viewer);
}

void WindowScreen::Upload(const Image& frame) {
  if (picture_.width <= 0 || picture_.height <= 0 || frame.pixels.empty()) return;
  const Image* source = &OneDotAPixel(frame, pixels_);
  if (!frame_ || source->width != frameWidth_ || source->height != frameHeight_) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, source->width,
                               source->height);
    frameWidth_ = frame_ ? source->width : 0;
    frameHeight_ = frame_ ? source->height : 0;
    if (!frame_) return;
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = nullptr;
  }
  SDL_UpdateTexture(frame_, nullptr, source->pixels.data(), source->width * int(sizeof(uint32_t)));
}

void WindowScreen::Draw(const Viewer& viewer) {
  SDL_SetRenderTarget(renderer_, nullptr);
  // Only the bars are cleared; the picture covers the rest.
  const SDL_Rect bars[] = {{0, 0, picture_.x, outHeight_},
                           {picture_.x + picture_.width, 0, outWidth_ - picture_.x - picture_.width, outHeight_},
                           {0, 0, outWidth_, picture_.y},
                           {0, picture_.y + picture_.height, outWidth_, outHeight_ - picture_.y - picture_.height}};
  SDL_RenderFillRects(renderer_, bars, 4);
  const SDL_Rect picture{picture_.x, picture_.y, picture_.width, picture_.height};
  if (frame_) {
    const Magnification m = SharpMagnification(frameWidth_, frameHeight_, picture_.width, picture_.height);
    SDL_Texture* source = frame_;
    if (targets_ && (m.x > 1 || m.y > 1)) {
      if (!sharp_) {
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, frameWidth_ * m.x,
                                   frameHeight_ * m.y);
        if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      }
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
      if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        source = sharp_;
      }
    }
    if (source == frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, source, nullptr, &picture);
  }
  DrawOverlays(viewer);
  SDL_RenderPresent(renderer_);
}

void WindowScreen::DrawOnSurface(const Image& frame, const Viewer& viewer) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w != outWidth_ ||
      surface->h != outHeight_ || picture_.width <= 0 || picture_.height <= 0) {
    return;
  }
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const size_t pitch = size_t(surface->pitch) / sizeof(uint32_t);
  const SDL_Rect bars[] = {{0, 0, picture_.x, outHeight_},
                           {picture_.x + picture_.width, 0, outWidth_ - picture_.x - picture_.width, outHeight_},
                           {0, 0, outWidth_, picture_.y},
                           {0, picture_.y + picture_.height, outWidth_, outHeight_ - picture_.y - picture_.height}};
  SDL_FillRects(surface, bars, 4, 0);
  if (!frame.pixels.empty()) {
    if (!scaler_) scaler_.emplace(picture_.width, picture_.height);
    scaler_->Scale(frame, pixels + size_t(picture_.y) * pitch + picture_.x, pitch);
  }
  const ViewerOverlays overlays = viewer.Overlays();
  if (AnyOverlay(overlays)) PaintOverlays({pixels, outWidth_, outHeight_, pitch, true}, picture_, overlays, viewer);
  SDL_UpdateWindowSurface(window_);
}

void WindowScreen::DrawOverlays(const Viewer& viewer) {
  const ViewerOverlays overlays = viewer.Overlays();
  if (!AnyOverlay(overlays)) return;
  if (!overlay_) {
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outWidth_, outHeight_);
    if (!overlay_) return;
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
  }
  overlayCanvas_.width = outWidth_;
  overlayCanvas_.height = outHeight_;
  overlayCanvas_.pixels.resize(size_t(outWidth_) * outHeight_);
  std::fill(overlayCanvas_.pixels.begin(), overlayCanvas_.pixels.end(), 0);
  PaintOverlays({overlayCanvas_.pixels.data(), outWidth_, outHeight_, size_t(outWidth_), false}, picture_, overlays,
                viewer);
  SDL_UpdateTexture(overlay_, nullptr, overlayCanvas_.pixels.data(), outWidth_ * int(sizeof(uint32_t)));
  SDL_RenderCopy(renderer_, overlay_, nullptr, nullptr);
}

void WindowScreen::CheckStops() {
  if (quitFlag) throw ProgramEnd{kClosedStatus};
  if (probe_ && probe_->Poll()) {
    const bool graphicsCard = *probe_->Poll();
    probe_.reset();
    if (graphicsCard && !renderer_) {
      if (!UseGraphicsCard() && !UseSurface()) {
        std::fprintf(stderr, "mudpinwheel: cannot draw in the window (SDL: %s)\n", SDL_GetError());
        throw ProgramEnd{kClosedStatus};
      }
      outWidth_ = outHeight_ = 0;  // laid out again for the new way of drawing
      Layout();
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
      DestroyTextures();  // lost with the device; made again for the next frame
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
