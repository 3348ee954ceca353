// mudpinwheel: the show in a window, in real time. Arguments are ignored; the
// exit status is the show's, or 255 when the window is closed, or 1 when
// there is no display.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/host_clock.h"
#include "app/window_sink.h"
#include "machine/break_request.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

constexpr int kNoDisplay = 1;

void OnInterrupt(int) { RequestBreak(); }
void OnTerminate(int) { RequestQuit(); }

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// Without a display SDL falls back to drawing off screen, where nobody sees
// the show; so unless SDL_VIDEODRIVER names drivers, only those of real
// displays are tried (Wayland only in a Wayland session).
std::string DisplayDrivers() {
  bool wayland = std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET");
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev" || (name == "wayland" && !wayland)) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

int NoDisplay(const std::string& why) {
  std::fprintf(stderr, "mudpinwheel: no display available (SDL: %s)\n", why.c_str());
  SDL_Quit();
  return kNoDisplay;
}

}  // namespace

int main() {
  // A closed standard stream would pass its number on to the next file
  // opened (the display connection), and the show's output would go into it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
  // Ctrl-C in the terminal is a Ctrl-Break, as on the PC; SDL must not make
  // it a quit.
  Handle(SIGINT, OnInterrupt);
  Handle(SIGTERM, OnTerminate);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!std::getenv("SDL_VIDEODRIVER")) {
    std::string drivers = DisplayDrivers();
    if (drivers.empty()) return NoDisplay("no display driver");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());

  int status = 0;
  {
    std::string error;
    std::unique_ptr<WindowSink> sink = WindowSink::Open(error);
    if (!sink) return NoDisplay(error);

    MachineConfig config;
    config.sink = sink.get();
    config.startTime = HostTimeOfDay();
    StartMachine(config);
    sink->StartClock();
    try {
      RunShow();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
  }
  SDL_Quit();
  return status;
}
