// The window's events as the viewer's input.
#include <SDL.h>

#include <algorithm>

#include "app/window/window_keys.h"
#include "app/window/window_screen.h"

void WindowScreen::Translate(const SDL_Event& event, ViewerInputs& inputs) {
  switch (event.type) {
    case SDL_QUIT: inputs.push_back({ViewerAction::kClose}); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) inputs.push_back({ViewerAction::kClose});
      // Shown again or resized: the frame on the screen, at once.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        inputs.push_back({ViewerAction::kRedraw});
      }
      // A key held down since before the window opened is a press.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !heldKeysTaken_ && system_) {
        heldKeysTaken_ = true;
        for (const SDL_KeyboardEvent& key : system_->HeldKeys()) {
          heldSinceOpen_.push_back(key.keysym.sym);
          if (std::optional<ViewerAction> action = ActionForKey(key)) inputs.push_back({*action});
        }
      }
      break;
    case SDL_KEYDOWN: {
      heldKeysTaken_ = true;  // from now on SDL sees the keys itself
      SDL_KeyboardEvent key = event.key;
      // The first repeat of a key held since the window opened is new to SDL.
      if (std::find(heldSinceOpen_.begin(), heldSinceOpen_.end(), key.keysym.sym) != heldSinceOpen_.end()) {
        key.repeat = 1;
      }
      if (std::optional<ViewerAction> action = ActionForKey(key)) inputs.push_back({*action});
      break;
    }
    case SDL_KEYUP: std::erase(heldSinceOpen_, event.key.keysym.sym); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: Pointer(event, inputs); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (gpu_) gpu_->DropTextures();  // lost with the device; made again for the next frame
      inputs.push_back({ViewerAction::kRedraw});
      break;
    default: break;
  }
}

// Over the picture the pointer shows the seek bar; on the bar a press seeks
// and a drag scrubs; elsewhere on the picture a click pauses or resumes,
// and a double-click toggles fullscreen.
void WindowScreen::Pointer(const SDL_Event& event, ViewerInputs& inputs) {
  // Mouse positions are in window points; the picture is laid out in pixels.
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const bool motion = event.type == SDL_MOUSEMOTION;
  const int x = (motion ? event.motion.x : event.button.x) * outWidth_ / std::max(1, w);
  const int y = (motion ? event.motion.y : event.button.y) * outHeight_ / std::max(1, h);
  const bool inside =
      x >= picture_.x && x < picture_.x + picture_.width && y >= picture_.y && y < picture_.y + picture_.height;
  const std::optional<double> onBar = SeekBarFraction(picture_, x, y);
  if (motion && dragging_) {
    const double at = SeekBarFractionAt(picture_, x);
    inputs.push_back({ViewerAction::kSeekTo, at});
    inputs.push_back({ViewerAction::kPointer, at});
  } else if (motion && inside) {
    inputs.push_back({ViewerAction::kPointer, onBar.value_or(-1)});
  }
  if (motion) return;
  if (event.button.button != SDL_BUTTON_LEFT) return;
  if (event.type == SDL_MOUSEBUTTONUP) {
    dragging_ = false;
    return;
  }
  if (seekBarShown_ && onBar) {
    dragging_ = true;
    inputs.push_back({ViewerAction::kSeekTo, *onBar});
  } else if (inside) {
    inputs.push_back({ViewerAction::kTogglePause});
    if (event.button.clicks == 2) inputs.push_back({ViewerAction::kToggleFullscreen});
  }
}
