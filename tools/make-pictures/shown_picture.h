// A picture file as the show shows it during its one-second hold, read by the
// show's own loader on its own machine. The one place here that uses the
// machine.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture.h"

struct ShownPicture {
  Picture screen;  // video memory and the DAC's colours on the 8-bit scale
  // The monitor's picture of it at the size asked for, as the window scales
  // it; 0x00RRGGBB, top row first.
  int width = 0, height = 0;
  std::vector<uint32_t> frame;
};

// The hold of the picture file at `path`, its frame `width` wide (4:3), if
// given. Empty if the show stops on the file; `error` then holds the show's
// run-time error report.
std::optional<ShownPicture> ShowPictureFile(const std::string& path, std::optional<int> width, std::string& error);
