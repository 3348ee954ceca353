// Drawing on the CPU, for a machine without a graphics card: each changed
// frame is scaled, by the same scaler as the screenshots and videos, straight
// into the window's own surface, and the overlays are blended on it there.
// SDL's renderer on the CPU would scale several times slower and copy the
// picture twice more.
#pragma once
#include <memory>
#include <optional>

#include "app/common/crt_look.h"
#include "app/common/scale_frame.h"
#include "app/viewer/overlay.h"
#include "app/viewer/viewer_screen.h"

struct SDL_Window;

class SurfacePicture {
 public:
  // Nothing when the window's surface is not in the scaler's pixel format.
  static std::unique_ptr<SurfacePicture> Create(SDL_Window* window, bool crt);

  bool OutputSize(int& width, int& height) const;
  void Present(const ScreenContent& content, const Rect& picture);

 private:
  SurfacePicture(SDL_Window* window, bool crt) : window_(window), crt_(crt) {}

  SDL_Window* window_;
  bool crt_;                           // the CRT look over the picture
  std::optional<FrameScaler> scaler_;  // for the picture's size
  std::optional<CrtLook> look_;        // and the look
  Rect scaled_;
};
