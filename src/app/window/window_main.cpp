// mudpinwheel: the show in a window, in real time, with a viewer's controls.
// The exit status is the show's, or 255 when the window is closed or quit,
// 1 when there is no display, 64 for a bad option.
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/common/host_clock.h"
#include "app/common/process_setup.h"
#include "app/viewer/viewer.h"
#include "app/window/renderer_probe.h"
#include "app/window/window_options.h"
#include "app/window/window_screen.h"
#include "machine/break_request.h"
#include "machine/program_end.h"

namespace {

constexpr int kNoDisplay = 1;
constexpr int kUsageError = 64;
constexpr int kSoftwareError = 70;
constexpr int kCannotWrite = 73;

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

bool standardOutputClosed = false;

// --help and --version: the text whole on standard output, or status 73.
int Print(const std::string& text) { return PrintRequested(text, standardOutputClosed, "mudpinwheel") ? 0 : kCannotWrite; }

// The installed set of pictures, found beside the program as an installation
// lays them out; empty when there is none.
std::string InstalledPictures() {
  const std::string dir = ExecutableFolder() + "/" MUD_PICTURES_RELATIVE_DIR;
  char resolved[PATH_MAX];
  struct stat info;
  if (!::realpath(dir.c_str(), resolved) || ::stat((std::string(resolved) + "/datas1.dat").c_str(), &info) != 0) {
    return "";
  }
  return resolved;
}

std::string CurrentFolder() {
  char path[4096];
  return ::getcwd(path, sizeof path) ? path : ".";
}

int Run(int argc, char** argv) {
  WindowOptions options;
  std::string error;
  if (!ParseWindowOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "mudpinwheel: %s (see --help)\n", error.c_str());
    return kUsageError;
  }
  if (options.help) return Print(WindowUsage());
  if (options.version) return Print("mudpinwheel " MUD_VERSION "\n");
  for (const std::string& arg : options.ignored) {
    std::fprintf(stderr, "mudpinwheel: ignoring '%s', which is no option (see --help)\n", arg.c_str());
  }
  // Screenshots go where the program was started, the show runs where its pictures are.
  const std::string screenshots = CurrentFolder();
  if (!options.picturesDir.empty() && ::chdir(options.picturesDir.c_str()) != 0) {
    std::fprintf(stderr, "mudpinwheel: cannot play the pictures in %s: %s\n", options.picturesDir.c_str(),
                 std::strerror(errno));
    return kUsageError;
  }

  // Ctrl-C in the terminal is a Ctrl-Break, as on the PC; SDL must not make
  // it a quit. A closed standard output loses the show's text, nothing more.
  Handle(SIGINT, OnInterrupt);
  Handle(SIGTERM, OnTerminate);
  ::signal(SIGPIPE, SIG_IGN);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!std::getenv("SDL_VIDEODRIVER")) {
    std::string drivers = DisplayDrivers();
    if (drivers.empty()) return NoDisplay("no display driver");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  std::optional<RendererProbe> probe;
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) probe = RendererProbe::Start();  // before SDL starts threads
  WatchWindowErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());

  int status = 0;
  {
    std::unique_ptr<WindowScreen> screen = WindowScreen::Open(options.fullscreen, screenshots, std::move(probe), error);
    if (!screen) return NoDisplay(error);
    Viewer viewer(*screen);
    ViewerSettings settings;
    settings.machine.seed = options.seed;
    settings.machine.startTime = HostTimeOfDay();
    const std::string installed = InstalledPictures();
    settings.pictureHelp = "make a set with `make-pictures DIR`, or play one with --pictures DIR" +
                           (installed.empty() ? "" : ", such as " + installed);
    settings.paused = options.paused;
    settings.startSeconds = options.startSeconds;
    settings.speed = options.speed;
    try {
      status = viewer.Play(settings);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  standardOutputClosed = ReopenClosedStandardStreams();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "mudpinwheel: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mudpinwheel: %s\n", e.what());
  }
  return kSoftwareError;
}
