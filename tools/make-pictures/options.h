// The command line of make-pictures.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "convert/convert.h"

struct Options {
  enum class Mode { kBuiltIn, kFrom, kToPng } mode = Mode::kBuiltIn;
  std::vector<std::string> images;  // --from: one to three, for the picture files in order
  std::string dir;                  // where the picture files go
  ConvertSettings convert;
  std::string pictureFile, pngFile;  // --to-png
  std::optional<int> width;          // --to-png at this 4:3 width instead of 320x200
  bool help = false, version = false;
};

// Parses argv; on a bad command line returns false with a one-line message in `error`.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

extern const std::string kUsage;
