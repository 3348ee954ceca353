/*
 * Turns the command line into a WindowOptions and builds the help text for the same options.
 * Parsing first ties each option name to the field it fills, then runs the parser once over argv,
 * and last copies out what the parser gathered itself. The help is put together on each call from
 * fixed text, the choices other modules supply and the viewer's key table.
 */
#include "app/window/window_options.h"

#include <algorithm>

#include "app/common/command_line.h"
#include "app/common/picture_files.h"
#include "app/common/shared_options.h"
#include "app/common/speeds.h"
#include "app/viewer/actions.h"

namespace {

// In seconds, 86400: the limit handed to ParseTime for --start.
constexpr double kLongestStart = 24 * 3600;

constexpr char kStatuses[] =
    "Exit status: the show's (0, its run-time error's code, 255 after a break),\n"
    "255 when the window is closed or quit, 130 after Ctrl-C in the terminal,\n"
    "1 without a display, 64 a bad command line, 70 out of memory or an\n"
    "internal error, 73 when the help or the version cannot be written.\n";

// The options, then the rule they are read by, the statuses and the keys.
std::string Usage() {
  return "usage: mudpinwheel [options]\n"
         "Plays the show in a window in real time, reading the picture files\n" +
         PictureFileNames() +
         " from the current folder (or, when\n"
         "it holds none of them, the installed set).\n"
         "  --pictures DIR  play the pictures in DIR (the show runs there)\n"
         "  --seed N        start the random generator at N instead of the clock\n"
         "  --start TIME    begin that far into the show: seconds (30, 12.5) or m:ss\n"
         "                  (1:30, 1:30.250); past the show's end is refused\n" +
         HelpRow("--speed S", "play at " + SpeedChoices() + " times the VGA's pace") +
         HelpRow("--pc NAME", "the PC whose speed the work has: " + PcChoices()) +
         "  --paused        start paused on the first frame\n"
         "  --loop          start the show again at its end; the status is the\n"
         "                  last run's\n"
         "  --fullscreen    start in fullscreen\n"
         "  --quiet         no hint at the start (\"F1 or H: the keys\")\n"
         "  --crt           the look of a period monitor: scan lines and a soft\n"
         "                  aperture grille, at any window size\n"
         "  -V, --version   the program's name, version and licence\n"
         "  -h, --help      this text\n"
         "Other arguments are ignored, as the show always ignored them.\n";
}

}  // namespace

// Help, version and the ignored arguments are copied only after a successful parse, so on false
// those three fields keep what they held before.
bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::string& error) {
  CommandLine line(CommandLine::Others::kIgnored);
  line.Flag("--fullscreen", options.fullscreen)
      .Flag("--paused", options.paused)
      .Flag("--loop", options.loop)
      .Flag("--quiet", options.quiet)
      .Flag("--crt", options.crt)
      .Number("--seed", UINT32_MAX, options.seed)
      .Text("--pictures", "a folder", options.picturesDir)
      .Value("--start", kTimeWanted, [&](const std::string& text) {
        // Kept as typed beside the parsed seconds, because the refusal of a start past the show's
        // end quotes it: 1:30, not 90.
        options.startText = text;
        return ParseTime(text, kLongestStart, options.startSeconds);
      });
  AddSpeedOption(line, options.speed);
  AddPcOption(line, options.pc);
  // Every option must be registered before this call, which reads argv against them.
  if (!line.Parse(argc, argv, error)) return false;
  options.help = line.Help();
  options.version = line.Version();
  options.ignored = line.Ignored();
  return true;
}

std::string WindowUsage() {
  std::string text = Usage() + CommandLine::Rule("--seed", "5") + kStatuses + "Keys:\n";
  for (int i = 0; i < kViewerKeyCount; ++i) {
    std::string keys = kViewerKeys[i].keys;
    // Pads the key names to 16 columns, or to one more than their length if that is greater, so a
    // space always parts them from the description: 5 characters become 16, 20 become 21. After
    // the two-space indent, descriptions normally start in the column the options' descriptions
    // use.
    keys.resize(std::max<size_t>(keys.size() + 1, 16), ' ');
    text += "  " + keys + kViewerKeys[i].what + "\n";
  }
  return text;
}
