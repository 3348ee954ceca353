// Drawing with SDL's renderer, for a graphics card: the frame is uploaded at
// one texel a pixel, magnified sharply into a texture and smoothed down to
// the picture by the GPU, the CRT look multiplied into it when asked, and
// the overlays are laid over it.
#pragma once
#include <memory>
#include <vector>

#include "app/viewer/overlay.h"
#include "app/viewer/viewer_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class GpuPicture {
 public:
  // Nothing when the window has no renderer to give.
  static std::unique_ptr<GpuPicture> Create(SDL_Window* window, bool crt);
  ~GpuPicture();
  GpuPicture(const GpuPicture&) = delete;
  GpuPicture& operator=(const GpuPicture&) = delete;

  bool OutputSize(int& width, int& height) const;
  // Draws the picture, all of it, to be shown; the content's frame serial
  // tells a new frame from the one uploaded already.
  void Draw(const ScreenContent& content, const Rect& picture);
  // What was drawn last, on the display.
  void Show();
  // The textures went with the device, or the window's size changed.
  void DropTextures();

 private:
  GpuPicture(SDL_Renderer* renderer, bool crt);
  void Upload(const ScreenContent& content);
  void DrawOverlays(const Rect& picture, const ViewerOverlays& overlays);
  // The CRT look's pattern multiplied into the picture by the GPU.
  void DrawCrtLook(const Rect& picture);

  SDL_Renderer* renderer_;
  bool targets_ = false;            // the renderer draws into textures, for the sharp stage
  SDL_Texture* frame_ = nullptr;    // the frame at one texel a pixel
  SDL_Texture* sharp_ = nullptr;    // the frame at whole-number magnification
  SDL_Texture* overlay_ = nullptr;  // the overlays, over the whole drawable area
  bool crt_;
  SDL_Texture* crtLook_ = nullptr;  // the CRT look's pattern at the picture's size
  int crtWidth_ = 0, crtHeight_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  uint64_t uploaded_ = UINT64_MAX;
  bool drawn_ = false;  // since the last Show
  std::vector<uint32_t> pixels_;
  Image canvas_;
};
