// The window program's command line. The show itself takes no arguments; the
// viewer around it has these options.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/state/pc_profiles.h"

struct WindowOptions {
  bool help = false, version = false;
  bool fullscreen = false;
  bool paused = false;
  bool loop = false;
  bool quiet = false;  // no hint at the start
  bool crt = false;    // the CRT look
  std::optional<uint32_t> seed;
  std::string picturesDir;  // empty: the current folder
  double startSeconds = 0;
  std::string startText;  // --start as typed
  double speed = 1;
  const PcProfile* pc = nullptr;     // none: instant
  std::vector<std::string> ignored;  // arguments that are no option, ignored as the show always did
};

// Parses argv; a known option with a bad or missing value returns false with
// a one-line message in `error`.
bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::string& error);

// The --help text, the keys included.
std::string WindowUsage();
