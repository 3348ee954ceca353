// Drawing on the CPU, for a machine without a graphics card: each changed
// frame is scaled, by the same scaler as the screenshots and videos, straight
// into the window's own surface, and the overlays are blended on it there.
// The surface keeps what was drawn, so only the rows whose lines changed
// since the frame on it are scaled again and sent to the window system.
// SDL's renderer on the CPU would scale several times slower and copy the
// picture twice more.
#pragma once
#include <SDL_rect.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/common/crt_look.h"
#include "app/common/scale_frame.h"
#include "app/viewer/overlay.h"
#include "app/viewer/viewer_screen.h"

struct SDL_Window;
struct SDL_Surface;

class SurfacePicture {
 public:
  // Nothing when the window's surface is not in the scaler's pixel format.
  static std::unique_ptr<SurfacePicture> Create(SDL_Window* window, bool crt);

  bool OutputSize(int& width, int& height) const;
  // Draws on the surface what changed since the frame on it.
  void Draw(const ScreenContent& content, const Rect& picture);
  // Sends the window system what was drawn since the last Show.
  void Show();

 private:
  SurfacePicture(SDL_Window* window, bool crt) : window_(window), crt_(crt) {}
  // Which of the frame's lines changed since the one on the surface; all
  // when the surface holds no frame of this size.
  const std::vector<uint8_t>& Changes(const ScreenContent& content);

  SDL_Window* window_;
  bool crt_;                           // the CRT look over the picture
  std::optional<FrameScaler> scaler_;  // for the picture's size
  std::optional<CrtLook> look_;        // and the look
  Rect scaled_;
  // What the surface holds: the frame (its serial), drawn where, and whether
  // overlays cover part of it.
  SDL_Surface* surface_ = nullptr;
  std::optional<uint64_t> drawn_;
  bool overlaid_ = false;
  std::vector<uint8_t> changes_;
  // Drawn and not yet sent: the whole surface, or these rows of it.
  bool unshownWhole_ = false;
  std::vector<SDL_Rect> unshownRows_;
};
