#include "app/window/window_system.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kAskEveryMs = 250;
constexpr const char* kComposeFile = "XCOMPOSEFILE";

// One window a process: the X error handler has no context.
Window ourWindow = 0;
bool ourWindowGone = false;
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

// An error about our window means it is gone; from then on the requests SDL
// still makes for it fail, harmlessly, up to its last connection's close.
// Other errors are handled as before.
int OnXError(Display* display, XErrorEvent* error) {
  if (ourWindow && error->resourceid == ourWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    ourWindowGone = true;
  }
  if (ourWindowGone) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

// SDL's key for an X key symbol: the character's for the printable ones,
// else by name, where SDL and X name a few keys differently.
SDL_Keycode KeyFor(KeySym symbol) {
  if (symbol >= 0x20 && symbol < 0x7F) return SDL_Keycode(std::tolower(int(symbol)));
  const char* name = XKeysymToString(symbol);
  if (!name) return SDLK_UNKNOWN;
  const struct {
    const char *x, *sdl;
  } renamed[] = {{"Prior", "PageUp"},
                 {"Next", "PageDown"},
                 {"KP_Enter", "Keypad Enter"},
                 {"KP_Add", "Keypad +"},
                 {"KP_Subtract", "Keypad -"}};
  for (const auto& r : renamed) {
    if (std::strcmp(name, r.x) == 0) name = r.sdl;
  }
  return SDL_GetKeyFromName(name);
}

bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
  }
}

}  // namespace

void WatchWindowErrors() {
  if (!previousHandler) previousHandler = XSetErrorHandler(OnXError);
}

EmptyComposeTable::EmptyComposeTable() {
  if (const char* named = std::getenv(kComposeFile)) named_ = named;
  ::setenv(kComposeFile, "/dev/null", 1);
}

EmptyComposeTable::~EmptyComposeTable() {
  if (named_) ::setenv(kComposeFile, named_->c_str(), 1);
  else ::unsetenv(kComposeFile);
}

std::optional<WindowSystem> WindowSystem::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  ourWindow = info.info.x11.window;
  ourWindowGone = false;
  return WindowSystem(info.info.x11.display, info.info.x11.window);
}

std::vector<SDL_KeyboardEvent> WindowSystem::HeldKeys() const {
  Display* display = static_cast<Display*>(display_);
  char keys[32];
  XQueryKeymap(display, keys);
  std::vector<SDL_KeyboardEvent> held;
  for (int code = 8; code < 256; ++code) {
    if (!(keys[code / 8] & (1 << (code % 8)))) continue;
    const SDL_Keycode key = KeyFor(XkbKeycodeToKeysym(display, KeyCode(code), 0, 0));
    if (key == SDLK_UNKNOWN || IsModifier(key)) continue;
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym.sym = key;
    event.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.keysym.mod = Uint16(SDL_GetModState());
    held.push_back(event);
  }
  return held;
}

bool WindowSystem::Destroyed() {
  if (!ourWindowGone && SDL_GetTicks() - askedAt_ >= kAskEveryMs) {
    askedAt_ = SDL_GetTicks();
    XWindowAttributes attributes;
    XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes);  // fails once it is gone
  }
  return ourWindowGone;
}

bool WindowSystem::Gone() const { return ourWindowGone; }

void WindowSystem::Answered() { askedAt_ = SDL_GetTicks(); }

// A manager that follows the desktop standards names its window on the root.
bool WindowSystem::Managed() const {
  Display* display = static_cast<Display*>(display_);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                     &format, &count, &after, &data);
  const bool managed = got == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return managed;
}

void WindowSystem::Place(int x, int y, int width, int height) {
  Display* display = static_cast<Display*>(display_);
  XMoveResizeWindow(display, window_, x, y, unsigned(width), unsigned(height));
  XRaiseWindow(display, window_);
  XFlush(display);
}

bool WindowSystem::AwaitServer(WallClock::time_point until) const {
  const auto rest = std::max(until - WallClock::now(), WallClock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(rest);
  const timespec timeout{time_t(seconds.count()), long(std::chrono::nanoseconds(rest - seconds).count())};
  pollfd connection{ConnectionNumber(static_cast<Display*>(display_)), POLLIN, 0};
  return ::ppoll(&connection, 1, &timeout, nullptr) != 0;  // an interruption counts: a signal may quit
}

bool WindowSystem::EventsWaiting() {
  Display* display = static_cast<Display*>(display_);
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  // Nothing sent since the last look; or all answered, the last answer
  // read by a wait for it, which takes every event that came with it.
  if (NextRequest(display) == lookedBefore_ || LastKnownRequestProcessed(display) + 1 == NextRequest(display)) {
    return false;
  }
  const bool waiting = XEventsQueued(display, QueuedAfterFlush) > 0;  // one read of the connection
  lookedBefore_ = NextRequest(display);
  return waiting;
}

void WindowSystem::EventsTaken() { lookedBefore_ = NextRequest(static_cast<Display*>(display_)); }
