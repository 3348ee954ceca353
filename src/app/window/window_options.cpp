#include "app/window/window_options.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdlib>

#include "app/viewer/actions.h"

namespace {

bool ParseSeed(const std::string& text, uint32_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || n > UINT32_MAX) return false;
  seed = uint32_t(n);
  return true;
}

bool ParseSeconds(const std::string& text, double& seconds) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(seconds) && seconds <= 24 * 3600;
}

bool ParseSpeed(const std::string& text, double& speed) {
  const std::pair<const char*, double> names[] = {{"0.25", 0.25}, {"1/4", 0.25}, {"0.5", 0.5}, {"1/2", 0.5},
                                                  {"1", 1},       {"2", 2},      {"4", 4},     {"8", 8}};
  for (const auto& [name, value] : names) {
    if (text == name) {
      speed = value;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseWindowOptions(int argc, char** argv, WindowOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--paused") {
      options.paused = true;
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      if (!value(text)) return false;
      if (!ParseSeed(text, seed)) {
        error = "--seed takes a number from 0 to 4294967295, not '" + text + "'";
        return false;
      }
      options.seed = seed;
    } else if (arg == "--pictures") {
      if (!value(options.picturesDir)) return false;
      if (options.picturesDir.empty()) {
        error = "--pictures needs a folder";
        return false;
      }
    } else if (arg == "--start") {
      if (!value(text)) return false;
      if (!ParseSeconds(text, options.startSeconds)) {
        error = "--start takes seconds, such as 30 or 12.5, not '" + text + "'";
        return false;
      }
    } else if (arg == "--speed") {
      if (!value(text)) return false;
      if (!ParseSpeed(text, options.speed)) {
        error = "--speed takes 1/4, 1/2, 1, 2, 4 or 8, not '" + text + "'";
        return false;
      }
    } else {
      options.ignored.push_back(arg);
    }
  }
  return true;
}

std::string WindowUsage() {
  std::string text =
      "usage: mudpinwheel [options]\n"
      "Plays the show in a window in real time, reading the picture files\n"
      "datas1.dat, datas2.dat and datas3.dat from the current folder; the exit\n"
      "status is the show's, 255 when the window is closed or quit, 1 without a\n"
      "display, 64 for a bad option.\n"
      "  --pictures DIR  play the pictures in DIR (the show runs there)\n"
      "  --seed N        start the random generator at N instead of the clock\n"
      "  --start SECONDS begin that far into the show\n"
      "  --speed S       play at 1/4, 1/2, 1, 2, 4 or 8 times the VGA's pace\n"
      "  --paused        start paused on the first frame\n"
      "  --fullscreen    start in fullscreen\n"
      "  --version       the program's name and version\n"
      "  --help          this text\n"
      "Other arguments are ignored, as the show always ignored them.\n"
      "Keys:\n";
  for (int i = 0; i < kViewerKeyCount; ++i) {
    std::string keys = kViewerKeys[i].keys;
    keys.resize(std::max<size_t>(keys.size() + 1, 16), ' ');
    text += "  " + keys + kViewerKeys[i].what + "\n";
  }
  return text;
}
