// What the X window system knows of the window that SDL does not pass on:
// the keys already held down when it opened, and the window destroyed by
// another program (which SDL would meet as an X error that ends the process).
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "app/common/host_clock.h"

// To be called before SDL starts, which keeps the error handler it finds and
// puts it back when it quits: from then on, X errors about the window once
// it has been destroyed from outside are not the end of the process.
void WatchWindowErrors();

// While one lives, X's input method reads an empty compose table. SDL opens
// one as its video starts, for text typed in the window, which parses the
// locale's whole table: thousands of lines, most of SDL's start-up. The
// window takes keys, never text, so it starts SDL with none; the
// environment is as it was once SDL has started, for the programs the window
// runs.
class EmptyComposeTable {
 public:
  EmptyComposeTable();
  ~EmptyComposeTable();
  EmptyComposeTable(const EmptyComposeTable&) = delete;
  EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

 private:
  std::optional<std::string> named_;  // the table the environment named before
};

class WindowSystem {
 public:
  // Nothing when the window is not on X.
  static std::optional<WindowSystem> For(SDL_Window* window);

  // The keys held down now, as SDL's key presses (modifiers in SDL's state).
  std::vector<SDL_KeyboardEvent> HeldKeys() const;
  // Whether the window has been destroyed from outside; it asks the server
  // now and then, so that a paused window, which draws nothing, learns it too.
  bool Destroyed();
  // The same, as far as is known without asking.
  bool Gone() const;
  // The server has just answered after a request on the window, which it
  // would have refused had the window gone: no need to ask for a while.
  void Answered();
  // Without a window manager nobody answers a window's wish to be
  // fullscreen, or to be its old size again: the window is placed here
  // itself, on the screen's pixels, and SDL learns it as from a manager.
  bool Managed() const;
  void Place(int x, int y, int width, int height);

  // Asleep until `until`, or less once the server sends something (or a
  // signal comes); whether anything came. What Xlib already holds is not
  // looked for: see EventsWaiting.
  bool AwaitServer(WallClock::time_point until) const;
  // Whether Xlib holds events for SDL: those queued, and when requests went
  // out since the last look that are not all answered yet (answers may come
  // with events), those the server has sent, read now.
  bool EventsWaiting();
  // SDL has taken every event (it pumped them).
  void EventsTaken();

 private:
  WindowSystem(void* display, unsigned long window) : display_(display), window_(window) {}

  void* display_;
  unsigned long window_;
  uint32_t askedAt_ = 0;
  unsigned long lookedBefore_ = 0;  // the first request made after events were last looked for
};
