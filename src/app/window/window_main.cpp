// mudpinwheel: the show in a window, in real time, with a viewer's controls.
// The exit status is the show's, or 255 when the window is closed or quit,
// 130 after Ctrl-C in the terminal, 1 when there is no display, 64 for a bad
// option.
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/common/exit_status.h"
#include "app/common/host_clock.h"
#include "app/common/picture_files.h"
#include "app/common/process_setup.h"
#include "app/common/program.h"
#include "app/common/shown_text.h"
#include "app/common/timeline.h"
#include "app/viewer/show_clock.h"
#include "app/viewer/viewer.h"
#include "app/window/picture_sets.h"
#include "app/window/renderer_probe.h"
#include "app/window/short_slices.h"
#include "app/window/window_options.h"
#include "app/window/window_screen.h"
#include "app/window/window_system.h"
#include "machine/dos/program_end.h"

namespace {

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

std::string CurrentFolder() {
  char path[4096];
  return ::getcwd(path, sizeof path) ? path : ".";
}

bool HoldsNoPicture() {
  for (const char* name : kPictureFiles) {
    struct stat info;
    if (::lstat(name, &info) == 0) return false;
  }
  return true;
}

// Why `--start` lies past the show's end, where nothing would play, or
// empty. The show is measured as the viewer will play it: with these
// pictures, on this PC; a show that waits for a picture's data is not known
// to end, and any start is taken.
std::string StartPastEnd(const MachineConfig& config, const std::string& typed, double startSeconds) {
  if (startSeconds <= 0) return "";
  const ShowTimeline timeline = MeasureShow(config);
  const uint64_t start = uint64_t(std::llround(startSeconds * kRetracesPerSecond));
  if (!timeline.complete || start <= timeline.lastRetrace) return "";
  char end[32];
  std::snprintf(end, sizeof end, "%.2f s", double(timeline.lastRetrace) / kRetracesPerSecond);
  std::string why =
      "option --start " + typed + " is past the show's end at " + end + " (" + ClockText(timeline.lastRetrace) + ")";
  if (timeline.status != 0) why += ", where it stops with status " + std::to_string(timeline.status);
  return why;
}

int Run(int argc, char** argv) {
  WindowOptions options;
  std::string error;
  if (!ParseWindowOptions(argc, argv, options, error)) return Fail(kExitUsage, error);
  if (options.help) return PrintToStandardOutput(WindowUsage());
  if (options.version) return PrintToStandardOutput(VersionText());
  for (const std::string& arg : options.ignored)
    Report("ignoring " + Quoted(arg) + ", which is no option (see --help)");
  // Screenshots go where the program was started, the show runs where its pictures are.
  const std::string screenshots = CurrentFolder();
  std::string fallback;  // said once the window is open, so that a program without one says one thing
  const PictureSet set = FallbackPictures();
  if (options.picturesDir.empty() && HoldsNoPicture() && !set.dir.empty()) {
    options.picturesDir = set.dir;
    fallback = "no pictures in " + Shown(screenshots) + ": playing the " + set.kind + " set in " + Shown(set.dir);
  }
  if (!options.picturesDir.empty() && ::chdir(options.picturesDir.c_str()) != 0) {
    return Fail(kExitUsage, "cannot play the pictures in " + Shown(options.picturesDir) + ": " + std::strerror(errno));
  }

  MachineConfig machine;
  machine.seed = options.seed;
  machine.pc = options.pc;
  machine.startTime = HostTimeOfDay();
  const std::string pastEnd = StartPastEnd(machine, options.startText, options.startSeconds);
  if (!pastEnd.empty()) return Fail(kExitUsage, pastEnd);

  AskForShortSlices();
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
  {
    // For the probe's SDL too.
    const EmptyComposeTable keysOnly;
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) probe = RendererProbe::Start();  // before SDL starts threads
    WatchWindowErrors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());
  }

  int status = 0;
  {
    std::unique_ptr<WindowScreen> screen = WindowScreen::Open(options.fullscreen, options.crt, screenshots, std::move(probe), error);
    if (!screen) return NoDisplay(error);
    if (!fallback.empty()) Report(fallback);
    Viewer viewer(*screen);
    ViewerSettings settings;
    settings.machine = machine;
    settings.pictureHelp = "make a set with `" + MakePicturesCommand() + " DIR`, or play one with --pictures DIR" +
                           (set.dir.empty() ? "" : ", such as " + Shown(set.dir));
    // Named as typed: /proc/self, not the process's number it leads to.
    settings.picturesFolder = Shown(options.picturesDir.empty() ? screenshots : options.picturesDir);
    settings.paused = options.paused;
    settings.startSeconds = options.startSeconds;
    settings.speed = options.speed;
    settings.loop = options.loop;
    settings.quiet = options.quiet;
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
