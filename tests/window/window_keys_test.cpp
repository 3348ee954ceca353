// The window's keys: what each asks of the viewer, with the modifiers and
// key repeat that change it.
#include "app/window/window_keys.h"

#include <gtest/gtest.h>

namespace {

// One key press and the action it must give; std::nullopt stands for a press that asks for
// nothing.
struct KeyCase {
  const char* what;
  SDL_Keycode key;
  Uint16 mod;
  bool repeat;
  std::optional<ViewerAction> action;
};

// Builds the press from a zeroed event. The scancode is looked up from the key code, so a case
// names its key once and the two fields agree.
SDL_KeyboardEvent Press(const KeyCase& c) {
  SDL_KeyboardEvent event{};
  event.type = SDL_KEYDOWN;
  event.keysym.sym = c.key;
  event.keysym.scancode = SDL_GetScancodeFromKey(c.key);
  event.keysym.mod = c.mod;
  event.repeat = c.repeat;
  return event;
}

TEST(WindowKeys, EachKeyAsksForItsActionAndOnlyTheMovingOnesRepeat) {
  using A = ViewerAction;
  // Cases that share a key differ in a modifier or in repeat: SDLK_c gives kBreak with Ctrl,
  // kWriteClip alone and nothing while held. The modifiers mix left and right keys, so a test for
  // one side's bit alone would fail.
  const KeyCase cases[] = {
      {"Esc", SDLK_ESCAPE, KMOD_NONE, false, A::kEscape},
      {"Q", SDLK_q, KMOD_NONE, false, A::kQuit},
      {"End", SDLK_END, KMOD_NONE, false, A::kToEnd},
      {"Home", SDLK_HOME, KMOD_NONE, false, A::kToStart},
      {"F", SDLK_f, KMOD_NONE, false, A::kToggleFullscreen},
      {"F11", SDLK_F11, KMOD_NONE, false, A::kToggleFullscreen},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, A::kToggleFullscreen},
      {"Enter alone", SDLK_RETURN, KMOD_NONE, false, std::nullopt},
      {"Ctrl+Break", SDLK_PAUSE, KMOD_LCTRL, false, A::kBreak},
      {"Ctrl+C", SDLK_c, KMOD_RCTRL, false, A::kBreak},
      {"C alone: the clip, not a break", SDLK_c, KMOD_NONE, false, A::kWriteClip},
      {"C held", SDLK_c, KMOD_NONE, true, std::nullopt},
      {"I", SDLK_i, KMOD_NONE, false, A::kMarkIn},
      {"O", SDLK_o, KMOD_NONE, false, A::kMarkOut},
      {"Pause alone", SDLK_PAUSE, KMOD_NONE, false, std::nullopt},
      {"Shift+Left", SDLK_LEFT, KMOD_LSHIFT, false, A::kPreviousScene},
      {"Left held", SDLK_LEFT, KMOD_NONE, true, A::kSeekBack},
      {"full stop held", SDLK_PERIOD, KMOD_NONE, true, A::kStepForward},
      {"F12 held", SDLK_F12, KMOD_NONE, true, std::nullopt},
      {"Space held", SDLK_SPACE, KMOD_NONE, true, std::nullopt},
  };
  // The case's name goes into the failure message, and EXPECT_EQ lets the remaining cases run
  // after a failure.
  for (const KeyCase& c : cases) EXPECT_EQ(ActionForKey(Press(c)), c.action) << c.what;
}

}  // namespace
