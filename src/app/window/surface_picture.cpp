#include "app/window/surface_picture.h"

#include <SDL.h>

#include "app/window/window_layout.h"

namespace {

// The surface on plain X11 images, not on OpenGL; none for a window larger
// than SDL can hold a surface of.
SDL_Surface* WindowSurface(SDL_Window* window) {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  if (width > kLargestSide || height > kLargestSide) return nullptr;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->format == SDL_PIXELFORMAT_RGB888 ? surface : nullptr;
}

}  // namespace

std::unique_ptr<SurfacePicture> SurfacePicture::Create(SDL_Window* window, bool crt) {
  if (!WindowSurface(window)) return nullptr;
  return std::unique_ptr<SurfacePicture>(new SurfacePicture(window, crt));
}

bool SurfacePicture::OutputSize(int& width, int& height) const {
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return width > 0 && height > 0;
}

void SurfacePicture::Present(const ScreenContent& content, const Rect& picture) {
  const Image& frame = *content.frame;
  SDL_Surface* surface = WindowSurface(window_);  // a new one after a resize
  if (!surface || picture.width <= 0 || picture.height <= 0 || picture.x + picture.width > surface->w ||
      picture.y + picture.height > surface->h) {
    return;
  }
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const size_t pitch = size_t(surface->pitch) / sizeof(uint32_t);
  for (const Rect& bar : BarsAround(picture, surface->w, surface->h)) {
    const SDL_Rect r{bar.x, bar.y, bar.width, bar.height};
    SDL_FillRect(surface, &r, 0);
  }
  if (!scaler_ || scaled_.width != picture.width || scaled_.height != picture.height) {
    scaler_.emplace(picture.width, picture.height);
    if (crt_) look_.emplace(picture.width, picture.height);
    scaled_ = picture;
  }
  uint32_t* at = pixels + size_t(picture.y) * pitch + picture.x;
  if (!frame.pixels.empty()) scaler_->Scale(frame, at, pitch);
  if (look_ && !frame.pixels.empty()) look_->Apply(at, pitch);
  const ViewerOverlays& overlays = content.overlays;
  if (overlays.Any()) PaintOverlays({pixels, surface->w, surface->h, pitch, true}, picture, overlays);
  SDL_UpdateWindowSurface(window_);
}
