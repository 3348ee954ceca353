/*
 * Keeps the frame, its magnified copy, the CRT pattern and the overlays as textures, and composes
 * them in that order on SDL's back buffer. Draw first drops the textures if the output size
 * changed, then uploads a frame whose serial differs from uploaded_, and paints bars, picture,
 * look and overlays; Show presents the result once. The textures belong to the renderer, so they
 * are destroyed before it and made again when next needed.
 */
#include "app/window/gpu_picture.h"

#include <SDL.h>

#include <algorithm>

#include "app/common/crt_look.h"
#include "app/window/window_layout.h"

namespace {

// Lines [begin, end) of the frame as they are uploaded: one texel a pixel,
// so that the 256-colour mode's pixels, two dots each, stay whole blocks
// when magnified.
const uint32_t* OneDotAPixel(const Image& frame, int begin, int end, std::vector<uint32_t>& pixels) {
  const size_t width = size_t(frame.width);
  if (frame.Indexed()) {  // each index in its line's colours
    const size_t pixelWidth = size_t(frame.PixelWidth());
    pixels.resize(size_t(end - begin) * pixelWidth);
    for (int y = begin; y < end; ++y) IndexedLinePixels(frame, y, &pixels[size_t(y - begin) * pixelWidth]);
    return pixels.data();
  }
  const uint32_t* lines = &frame.pixels[size_t(begin) * width];
  // No copy is made here: the result points into the frame itself, while the other paths return
  // the caller's buffer, which the next call overwrites.
  if (frame.dotsPerPixel == 1) return lines;
  const size_t dots = size_t(frame.dotsPerPixel), count = size_t(end - begin) * (width / dots);
  pixels.resize(count);
  // Takes the first dot of each pixel, counting on across lines: with 640 dots a line and 2 a
  // pixel, texel 320 starts the second line and comes from dot 640.
  for (size_t i = 0; i < count; ++i) pixels[i] = lines[i * dots];
  return pixels.data();
}

}  // namespace

std::unique_ptr<GpuPicture> GpuPicture::Create(SDL_Window* window, bool crt) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // Without an accelerated renderer that can draw into textures, whichever one SDL offers will do;
  // the constructor then finds out whether it supports targets.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  return std::unique_ptr<GpuPicture>(new GpuPicture(renderer, crt));
}

GpuPicture::GpuPicture(SDL_Renderer* renderer, bool crt) : renderer_(renderer), crt_(crt) {
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
}

GpuPicture::~GpuPicture() {
  DropTextures();
  SDL_DestroyRenderer(renderer_);
}

bool GpuPicture::OutputSize(int& width, int& height) const {
  return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

void GpuPicture::DropTextures() {
  for (SDL_Texture** texture : {&frame_, &sharp_, &overlay_, &crtLook_}) {
    if (*texture) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  frameWidth_ = frameHeight_ = 0;
  // Stands for no frame uploaded, so that the next Draw uploads even a frame whose serial it has
  // seen before.
  uploaded_ = UINT64_MAX;
}

void GpuPicture::Draw(const ScreenContent& content, const Rect& picture) {
  const Image& frame = *content.frame;
  int width = 0, height = 0;
  if (!OutputSize(width, height)) return;
  // The overlay texture has the output's size and the magnified one depends on the picture's, so
  // neither can outlive a resize.
  if (width != outWidth_ || height != outHeight_) {
    DropTextures();
    outWidth_ = width;
    outHeight_ = height;
  }
  if (content.frameSerial != uploaded_ && !frame.Empty()) {
    Upload(content);
    uploaded_ = content.frameSerial;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  for (const Rect& bar : BarsAround(picture, outWidth_, outHeight_)) {
    const SDL_Rect r{bar.x, bar.y, bar.width, bar.height};
    SDL_RenderFillRect(renderer_, &r);  // the picture covers the rest
  }
  if (frame_) {
    const Magnification m = SharpMagnification(frameWidth_, frameHeight_, picture.width, picture.height);
    SDL_Texture* source = frame_;
    // Two stages: nearest scaling by whole numbers keeps the pixels' edges hard, then linear
    // scaling fits the result to the picture. With m at 3 by 4, a 320x200 frame goes through a
    // 960x800 texture.
    if (targets_ && (m.x > 1 || m.y > 1)) {
      if (!sharp_) {
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, frameWidth_ * m.x,
                                   frameHeight_ * m.y);
        if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      }
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
      // If the texture is missing or cannot be a target, source stays frame_ and the picture is
      // drawn from it directly.
      if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        source = sharp_;
      }
    }
    // The sharp stage may have left the frame's texture on nearest scaling, so the mode is set
    // again for the direct copy.
    if (source == frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    const SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
    SDL_RenderCopy(renderer_, source, nullptr, &to);
    if (crt_) DrawCrtLook(picture);
  }
  DrawOverlays(picture, content.overlays);
  SDL_RenderFlush(renderer_);  // the drawing done now, not when it is shown
  drawn_ = true;
}

void GpuPicture::Show() {
  // SDL leaves the back buffer's contents undefined after a present, so a second one without a
  // Draw between could show anything.
  if (drawn_) SDL_RenderPresent(renderer_);
  drawn_ = false;
}

// Only the runs of lines changed since the frame uploaded, into a texture
// that holds it.
void GpuPicture::Upload(const ScreenContent& content) {
  const Image& frame = *content.frame;
  const int width = frame.PixelWidth();
  // A new size needs a new texture, and the magnified copy goes too, since its size was derived
  // from the old one.
  const bool fresh = !frame_ || width != frameWidth_ || frame.height != frameHeight_;
  if (fresh) {
    if (frame_) SDL_DestroyTexture(frame_);
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = nullptr;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, frame.height);
    frameWidth_ = frame_ ? width : 0;
    frameHeight_ = frame_ ? frame.height : 0;
    if (!frame_) return;
  }
  const std::vector<uint64_t>* serials = content.lineSerials;
  // Line serials help only when the texture holds an earlier frame of the same size; otherwise all
  // lines are uploaded in one run.
  const bool known = !fresh && uploaded_ != UINT64_MAX && serials && serials->size() == size_t(frame.height);
  for (int y = 0; y < frame.height;) {
    if (known && (*serials)[size_t(y)] <= uploaded_) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < frame.height && (!known || (*serials)[size_t(end)] > uploaded_)) ++end;
    const SDL_Rect rows{0, y, width, end - y};
    SDL_UpdateTexture(frame_, &rows, OneDotAPixel(frame, y, end, pixels_), width * int(sizeof(uint32_t)));
    y = end;
  }
}

void GpuPicture::DrawCrtLook(const Rect& picture) {
  // The pattern depends on the picture's size alone, so it is computed again only when that
  // changes.
  if (crtLook_ && (crtWidth_ != picture.width || crtHeight_ != picture.height)) {
    SDL_DestroyTexture(crtLook_);
    crtLook_ = nullptr;
  }
  if (!crtLook_) {
    crtLook_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.width,
                                 picture.height);
    if (!crtLook_) return;
    const std::vector<uint32_t> pattern = CrtLook(picture.width, picture.height).Pattern();
    SDL_UpdateTexture(crtLook_, nullptr, pattern.data(), picture.width * int(sizeof(uint32_t)));
    // Multiplies what is already on the target, so this has to follow the picture's copy and
    // precede the overlays, which would otherwise be darkened as well.
    SDL_SetTextureBlendMode(crtLook_, SDL_BLENDMODE_MOD);
    SDL_SetTextureScaleMode(crtLook_, SDL_ScaleModeNearest);
    crtWidth_ = picture.width;
    crtHeight_ = picture.height;
  }
  const SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(renderer_, crtLook_, nullptr, &to);
}

void GpuPicture::DrawOverlays(const Rect& picture, const ViewerOverlays& overlays) {
  if (!overlays.Any()) return;
  if (!overlay_) {
    overlay_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outWidth_, outHeight_);
    if (!overlay_) return;
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
  }
  // Zero is fully transparent. Without the clearing, overlays from earlier draws would remain, and
  // the picture has to show through wherever nothing is painted.
  canvas_.pixels.assign(size_t(outWidth_) * outHeight_, 0);
  PaintOverlays({canvas_.pixels.data(), outWidth_, outHeight_, size_t(outWidth_), false}, picture, overlays);
  SDL_UpdateTexture(overlay_, nullptr, canvas_.pixels.data(), outWidth_ * int(sizeof(uint32_t)));
  SDL_RenderCopy(renderer_, overlay_, nullptr, nullptr);
}
