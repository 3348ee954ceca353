/*
 * Shows the machine's frames in an SDL window and holds the program to real time. At each retrace
 * the pending events are handled first, then a changed frame is copied, uploaded to a texture and
 * drawn, and last the thread sleeps until the moment the pacer gives. Drawing has up to two
 * stages: the frame's own texture, then a whole-number enlargement of it that is fitted smoothly
 * into the picture rectangle. Closing the window or a raised quit flag leaves by an exception
 * thrown from the event step, so it passes through OnRetrace to the caller.
 */
#include "app/window_sink.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "machine/break_request.h"
#include "machine/program_end.h"

namespace {

constexpr int kClosedStatus = 255;

// Written by RequestQuit, possibly inside a signal handler, and read in PumpEvents; this is the
// type C++ lets a handler write while ordinary code is interrupted.
volatile std::sig_atomic_t quitFlag = 0;

// Either the layout's symbol or the physical key will do, so a layout that gives the Pause key
// another symbol still has its Ctrl-Break.
bool IsBreakKey(const SDL_KeyboardEvent& key) {
  bool pause = key.keysym.sym == SDLK_PAUSE || key.keysym.scancode == SDL_SCANCODE_PAUSE;
  return pause && (key.keysym.mod & KMOD_CTRL) != 0;
}

// Repeats are refused, because a key held down would otherwise flip the window to and fro.
bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  if (key.keysym.sym == SDLK_F11) return true;
  bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

// Whether the renderer draws with OpenGL rasterized on the CPU (Mesa's
// llvmpipe or softpipe, as on a machine without a graphics card or under
// Xvfb): SDL's own software renderer does the same work for a fraction of the
// CPU time and memory.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // The six characters compared also match the OpenGL ES renderers, whose names begin the same
  // way. Other renderers leave here, before any OpenGL function is asked for.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so the program needs no OpenGL library of its own to link with.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software Rasterizer") != std::string::npos;
}

// Tries SDL's own choice first, then the software renderer if that choice turns out to be OpenGL
// on the CPU. A render driver named in SDL's hint is respected, and the swap is not made.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && IsSoftwareOpenGl(renderer)) {
    // A window can have only one renderer at a time, so the first must go before the second is
    // created.
    SDL_DestroyRenderer(renderer);
    // Its window surface on plain X11 images, not on the same OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  // The last try drops the demand for render targets; Open then asks what the renderer can do. A
  // null result here is reported by Open.
  return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

void RequestQuit() { quitFlag = 1; }

// The sink owns what has been made so far, so an early return frees it through the destructor. The
// error text is copied before that, as the clean-up could change it.
std::unique_ptr<WindowSink> WindowSink::Open(std::string& error) {
  std::unique_ptr<WindowSink> sink(new WindowSink);
  sink->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sink->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(sink->window_, 320, 240);
  // No vsync: presenting must never wait for the display's own refresh, which
  // is rarely the VGA's 70 Hz.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  sink->renderer_ = CreateRenderer(sink->window_);
  if (!sink->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  sink->targets_ = SDL_RenderTargetSupported(sink->renderer_) == SDL_TRUE;
  // Black stays the draw colour, so each SDL_RenderClear in Present also paints the bars around
  // the picture.
  SDL_SetRenderDrawColor(sink->renderer_, 0, 0, 0, 255);
  SDL_RenderClear(sink->renderer_);
  SDL_RenderPresent(sink->renderer_);
  return sink;
}

// Textures belong to the renderer and the renderer to the window, hence the order.
WindowSink::~WindowSink() {
  DestroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

// The pacer made with the sink has been counting since construction; a fresh one keeps the set-up
// time in between from being taken for lag.
void WindowSink::StartClock() { pacer_ = Pacer(WallClock::now()); }

void WindowSink::OnRetrace(uint64_t, Ticks time, const Image* frame) {
  PumpEvents();
  // A frame like the last one is on the screen already.
  if (!frame_ || frame->width != shown_.width || frame->height != shown_.height || frame->pixels != shown_.pixels) {
    shown_ = *frame;
    Upload();
    Present();
  }
  // Unchanged frames wait too, as the pace comes from here alone. When the show is behind, Due
  // returns the present moment and the sleep ends at once.
  std::this_thread::sleep_until(pacer_.Due(time, WallClock::now()));
}

void WindowSink::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        throw ProgramEnd{kClosedStatus};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{kClosedStatus};
        // Shown again or resized between retraces: the last frame, at once.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Present();
        }
        break;
      case SDL_KEYDOWN:
        if (IsBreakKey(event.key)) RequestBreak();
        if (IsFullscreenKey(event.key)) ToggleFullscreen();
        break;
      case SDL_RENDER_DEVICE_RESET:
        DestroyTextures();  // lost with the device; made again for the next frame
        break;
      default:
        break;
    }
  }
  // Tested after the queue is drained, so a signal is noticed at the next retrace even when no
  // event arrives.
  if (quitFlag) throw ProgramEnd{kClosedStatus};
}

// Brings the texture up to date with shown_ and remakes it only when the size changes. If creation
// fails, the sizes go back to 0 and Present draws plain black until a later retrace succeeds.
void WindowSink::Upload() {
  // The 256-colour mode's 640 dots are its 320 pixels, each two dots wide:
  // scaled from 320 columns the pixels stay whole-numbered blocks.
  const Image* source = &shown_;
  if (shown_.dotsPerPixel == 2) {
    pixels_.width = shown_.PixelWidth();
    pixels_.height = shown_.height;
    pixels_.pixels.resize(size_t(pixels_.width) * pixels_.height);
    // One flat index serves all rows because a source row is exactly twice as long: pixel 320, the
    // first of row 1, comes from dot 640.
    for (size_t i = 0; i < pixels_.pixels.size(); ++i) pixels_.pixels[i] = shown_.pixels[2 * i];
    source = &pixels_;
  }
  if (source->width != frameWidth_ || source->height != frameHeight_ || !frame_) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, source->width,
                               source->height);
    frameWidth_ = frame_ ? source->width : 0;
    frameHeight_ = frame_ ? source->height : 0;
    if (!frame_) return;
  }
  // The pitch is in bytes: SDL's RGB888 takes four a pixel, so a row of 320 pixels has 1280.
  SDL_UpdateTexture(frame_, nullptr, source->pixels.data(), source->width * int(sizeof(uint32_t)));
}

// Draws from the textures alone, so the event loop can call it at any time to restore the last
// frame without an upload.
void WindowSink::Present() {
  int outWidth = 0, outHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) != 0 || outWidth <= 0 || outHeight <= 0) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  if (frame_) {
    PictureLayout layout = LayOutPicture(outWidth, outHeight, frameWidth_, frameHeight_);
    SDL_Rect picture{layout.x, layout.y, layout.width, layout.height};
    SDL_Texture* source = frame_;
    // An enlargement is worth its own stage only if an axis at least doubles. A 320x200 frame in a
    // 960x720 area gets factors 3 and 3: sharply to 960x600, then smoothly to 960x720. A smaller
    // area gets the smooth stage only.
    bool sharp = targets_ && (layout.scaleX > 1 || layout.scaleY > 1);
    SDL_SetTextureScaleMode(frame_, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (sharp) {
      int width = frameWidth_ * layout.scaleX, height = frameHeight_ * layout.scaleY;
      // The enlargement's texture is kept from frame to frame and remade when the window or frame
      // size changes its dimensions.
      if (!scaled_ || width != scaledWidth_ || height != scaledHeight_) {
        if (scaled_) SDL_DestroyTexture(scaled_);
        scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
        scaledWidth_ = width;
        scaledHeight_ = height;
        if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
      }
      if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        // The target must be the window again before the final copy, which reads from scaled_.
        SDL_SetRenderTarget(renderer_, nullptr);
        source = scaled_;
      } else {
        // From now on one smooth stage only.
        std::fprintf(stderr, "mudpinwheel: scaling in one stage (SDL: %s)\n", SDL_GetError());
        targets_ = false;
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
      }
    }
    SDL_RenderCopy(renderer_, source, nullptr, &picture);
  }
  SDL_RenderPresent(renderer_);
}

// The present state is asked of SDL rather than remembered here. The mouse cursor is hidden while
// the window fills the screen.
void WindowSink::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// Pointers and sizes are cleared together, so Upload and Present make new textures when next
// needed, and a second call does nothing.
void WindowSink::DestroyTextures() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (frame_) SDL_DestroyTexture(frame_);
  scaled_ = frame_ = nullptr;
  frameWidth_ = frameHeight_ = scaledWidth_ = scaledHeight_ = 0;
}
