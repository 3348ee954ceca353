// mudpinwheel: the show in a window, in real time, with a viewer's controls.
// The exit status is the show's, or 255 when the window is closed or quit,
// 130 after Ctrl-C in the terminal, 1 when there is no display, 64 for a bad
// option.
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/common/exit_status.h"
#include "app/common/host_clock.h"
#include "app/common/process_setup.h"
#include "app/common/program.h"
#include "app/viewer/viewer.h"
#include "app/window/renderer_probe.h"
#include "app/window/window_options.h"
#include "app/window/window_screen.h"
#include "machine/dos/program_end.h"

namespace {

constexpr const char* kPictureNames[] = {"datas1.dat", "datas2.dat", "datas3.dat"};

// A terminal's Ctrl-C quits at once, as it stops the recorder (the show's
// break is Ctrl+Break in the window); a hang-up or SIGTERM is a quit too.
void OnInterrupt(int) { RequestQuit(ExitForSignal(SIGINT)); }
void OnTerminate(int) { RequestQuit(kExitQuit); }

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

// The displays the environment names, for the message when none opens.
std::string DisplaysTried() {
  std::string tried;
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) tried += (tried.empty() ? "" : " and ") + std::string(name) + "=" + value;
  }
  return tried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "tried " + tried;
}

int NoDisplay(const std::string& why) {
  Report("no display available (" + DisplaysTried() + "; SDL: " + why +
         "); SDL_VIDEODRIVER=dummy plays the show without a window, mudpinwheel-record records it");
  SDL_Quit();
  return kExitNoDisplay;
}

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

bool HoldsNoPicture() {
  for (const char* name : kPictureNames) {
    struct stat info;
    if (::lstat(name, &info) == 0) return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  WindowOptions options;
  std::string error;
  if (!ParseWindowOptions(argc, argv, options, error)) return Fail(kExitUsage, error);
  if (options.help) return PrintToStandardOutput(WindowUsage());
  if (options.version) return PrintToStandardOutput(VersionText());
  for (const std::string& arg : options.ignored) Report("ignoring '" + arg + "', which is no option (see --help)");
  // Screenshots go where the program was started, the show runs where its pictures are.
  const std::string screenshots = CurrentFolder();
  if (options.picturesDir.empty() && HoldsNoPicture()) {
    options.picturesDir = InstalledPictures();
    if (!options.picturesDir.empty()) {
      Report("no pictures in " + screenshots + ": playing the installed set in " + options.picturesDir);
    }
  }
  if (!options.picturesDir.empty() && ::chdir(options.picturesDir.c_str()) != 0) {
    return Fail(kExitUsage, "cannot play the pictures in " + options.picturesDir + ": " + std::strerror(errno));
  }

  CatchSignal(SIGINT, OnInterrupt);
  CatchSignal(SIGTERM, OnTerminate);
  CatchSignal(SIGHUP, OnTerminate);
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
    settings.machine.pc = options.pc;
    settings.machine.startTime = HostTimeOfDay();
    const std::string installed = InstalledPictures();
    settings.pictureHelp = "make a set with `make-pictures DIR`, or play one with --pictures DIR" +
                           (installed.empty() ? "" : ", such as " + installed);
    settings.paused = options.paused;
    settings.startSeconds = options.startSeconds;
    settings.speed = options.speed;
    settings.loop = options.loop;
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

int main(int argc, char** argv) { return RunProgram("mudpinwheel", argc, argv, Run); }
