/*
 * Scales frames straight into the window surface's memory and remembers what that surface holds,
 * so that the next Draw can leave unchanged rows alone. Draw decides between a whole redraw and a
 * partial one, has Changes mark the lines to scale, and notes the rows written; Show sends those
 * and clears the notes. Several Draws may come before one Show.
 */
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
  // Has to be set before the surface is asked for, as SDL reads the hint when it sets the window's
  // surface up.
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

const std::vector<uint8_t>& SurfacePicture::Changes(const ScreenContent& content) {
  const Image& frame = *content.frame;
  const std::vector<uint64_t>* serials = content.lineSerials;
  // An empty drawn_ marks all lines as changed. With drawn_ at 7, serials 5, 9, 7 give 0, 1, 0.
  const bool known = drawn_ && serials && serials->size() == size_t(frame.height);
  changes_.assign(size_t(frame.height), 1);
  if (known) {
    for (size_t y = 0; y < changes_.size(); ++y) changes_[y] = (*serials)[y] > *drawn_;
  }
  return changes_;
}

void SurfacePicture::Draw(const ScreenContent& content, const Rect& picture) {
  const Image& frame = *content.frame;
  SDL_Surface* surface = WindowSurface(window_);  // a new one after a resize
  // The scaler writes directly to memory, so a picture laid out for a larger window must not reach
  // past the surface's right or lower edge.
  if (!surface || picture.width <= 0 || picture.height <= 0 || picture.x + picture.width > surface->w ||
      picture.y + picture.height > surface->h) {
    return;
  }
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  // In pixels, as the scaler counts; a surface's rows may be longer than its width.
  const size_t pitch = size_t(surface->pitch) / sizeof(uint32_t);
  const ViewerOverlays& overlays = content.overlays;
  // Anything but a frame after the one on the same surface, in the same
  // place, with no overlay over either and no CRT look over the picture:
  // the whole surface is drawn anew.
  const bool whole = surface != surface_ || !scaler_ || scaled_.x != picture.x || scaled_.y != picture.y ||
                     scaled_.width != picture.width || scaled_.height != picture.height || overlaid_ ||
                     overlays.Any() || crt_;
  if (whole) {
    // Has to come before Changes is called below, which then marks the whole frame for scaling.
    drawn_.reset();
    for (const Rect& bar : BarsAround(picture, surface->w, surface->h)) {
      const SDL_Rect r{bar.x, bar.y, bar.width, bar.height};
      SDL_FillRect(surface, &r, 0);  // the picture covers the rest
    }
  }
  if (!scaler_ || scaled_.width != picture.width || scaled_.height != picture.height) {
    scaler_.emplace(picture.width, picture.height);
    if (crt_) look_.emplace(picture.width, picture.height);
  }
  scaled_ = picture;
  surface_ = surface;
  uint32_t* at = pixels + size_t(picture.y) * pitch + picture.x;
  if (!frame.Empty()) {
    scaler_->ScaleChanges(frame, Changes(content), at, pitch);
    // The look changes the pixels in place. Rows kept from the last frame would get it twice,
    // which is why crt_ forces a whole redraw.
    if (look_) look_->Apply(at, pitch);
    // Set only now, because Changes needed the serial of the frame before.
    drawn_ = content.frameSerial;
    for (const FrameScaler::Rows& run : scaler_->Written()) {
      // Written counts rows from the picture's top, while SDL wants them from the surface's: run
      // 10 to 14 at picture.y 20 becomes y 30, height 4.
      unshownRows_.push_back({picture.x, picture.y + run.begin, picture.width, run.end - run.begin});
    }
  }
  // Remembered so that the next Draw starts anew and wipes these overlays, even if it has none
  // itself.
  overlaid_ = overlays.Any();
  if (overlaid_) PaintOverlays({pixels, surface->w, surface->h, pitch, true}, picture, overlays);
  // Kept set until Show, or a partial Draw after a whole one would leave the bars unsent.
  unshownWhole_ = unshownWhole_ || whole;
}

void SurfacePicture::Show() {
  if (unshownWhole_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!unshownRows_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, unshownRows_.data(), int(unshownRows_.size()));
  }
  unshownWhole_ = false;
  unshownRows_.clear();
}
