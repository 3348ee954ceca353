#include "app/window/window_keys.h"

std::optional<ViewerAction> ActionForKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool shift = key.keysym.mod & KMOD_SHIFT, alt = key.keysym.mod & KMOD_ALT, ctrl = key.keysym.mod & KMOD_CTRL;
  // Held down, only the keys that move through the show repeat.
  switch (sym) {
    case SDLK_LEFT: return shift ? ViewerAction::kPreviousScene : ViewerAction::kSeekBack;
    case SDLK_RIGHT: return shift ? ViewerAction::kNextScene : ViewerAction::kSeekForward;
    case SDLK_COMMA: return ViewerAction::kStepBack;
    case SDLK_PERIOD: return ViewerAction::kStepForward;
    default: break;
  }
  if (key.repeat) return std::nullopt;
  switch (sym) {
    case SDLK_SPACE:
    case SDLK_p: return ViewerAction::kTogglePause;
    case SDLK_PAGEUP: return ViewerAction::kPreviousScene;
    case SDLK_PAGEDOWN: return ViewerAction::kNextScene;
    case SDLK_HOME: return ViewerAction::kToStart;
    case SDLK_END: return ViewerAction::kToEnd;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
    case SDLK_LEFTBRACKET: return ViewerAction::kSlower;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // "+" on keyboards where it is Shift and "="
    case SDLK_KP_PLUS:
    case SDLK_RIGHTBRACKET: return ViewerAction::kFaster;
    case SDLK_ESCAPE: return ViewerAction::kEscape;
    case SDLK_q: return ViewerAction::kQuit;
    case SDLK_F12: return ViewerAction::kScreenshot;
    case SDLK_TAB: return ViewerAction::kToggleInspector;
    case SDLK_F1:
    case SDLK_h: return ViewerAction::kToggleHelp;
    case SDLK_f:
    case SDLK_F11: return ViewerAction::kToggleFullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return ViewerAction::kToggleFullscreen;
      break;
    case SDLK_PAUSE:
      if (ctrl) return ViewerAction::kBreak;  // a plain Pause is not a break
      break;
    case SDLK_c: return ctrl ? ViewerAction::kBreak : ViewerAction::kWriteClip;  // Ctrl+C as in a DOS box
    case SDLK_i: return ViewerAction::kMarkIn;
    case SDLK_o: return ViewerAction::kMarkOut;
    default:
      // Some keyboards send Ctrl+Break as a scan code of its own.
      if (key.keysym.scancode == SDL_SCANCODE_PAUSE && ctrl) return ViewerAction::kBreak;
      break;
  }
  return std::nullopt;
}
