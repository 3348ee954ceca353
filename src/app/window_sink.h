// The window's frame sink: every retrace is composed, shown and then held
// until the wall clock reaches its virtual time.
#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "app/window_pacing.h"
#include "machine/frame_sink.h"
#include "machine/scanout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// Where a frame goes in a window's drawable area: the largest 4:3 rectangle,
// centred between black bars, and the whole-number magnification of each axis
// that the sharp first stage scales the frame to before the smooth one.
struct PictureLayout {
  int x = 0, y = 0, width = 0, height = 0;
  int scaleX = 1, scaleY = 1;
};

constexpr PictureLayout LayOutPicture(int outWidth, int outHeight, int frameWidth, int frameHeight) {
  PictureLayout p;
  if (outWidth * 3 > outHeight * 4) {
    p.height = outHeight;
    p.width = (outHeight * 4 + 1) / 3;
  } else {
    p.width = outWidth;
    p.height = (outWidth * 3 + 2) / 4;
  }
  p.width = std::min(p.width, outWidth);
  p.height = std::min(p.height, outHeight);
  p.x = (outWidth - p.width) / 2;
  p.y = (outHeight - p.height) / 2;
  if (frameWidth > 0 && frameHeight > 0) {
    p.scaleX = std::max(1, p.width / frameWidth);
    p.scaleY = std::max(1, p.height / frameHeight);
  }
  return p;
}

class WindowSink : public FrameSink {
 public:
  static constexpr const char* kTitle = "mud  pinwheel.";
  static constexpr int kWidth = 960, kHeight = 720;

  // Opens the window (SDL's video must be initialised). On failure returns
  // nothing and tells why in `error`.
  static std::unique_ptr<WindowSink> Open(std::string& error);
  ~WindowSink() override;
  WindowSink(const WindowSink&) = delete;
  WindowSink& operator=(const WindowSink&) = delete;

  // Virtual time zero is now.
  void StartClock();
  // Closing the window, or a quit request, throws ProgramEnd{255}.
  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override;

 private:
  WindowSink() = default;
  void PumpEvents();
  void Upload();
  void Present();
  void ToggleFullscreen();
  void DestroyTextures();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;   // the composed frame, sampled sharply
  SDL_Texture* scaled_ = nullptr;  // the frame at whole-number magnification, sampled smoothly
  int frameWidth_ = 0, frameHeight_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool targets_ = false;  // the renderer draws into textures
  Image shown_;  // the frame in `frame_`
  Image pixels_;  // a 256-colour frame at one dot a pixel
  Pacer pacer_;
};

// Asks the window to end the program (status 255) at the next retrace.
// Async-signal-safe: for a SIGTERM handler.
void RequestQuit();
