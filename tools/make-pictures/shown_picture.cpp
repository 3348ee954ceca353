/*
 * Runs the show's loader on a machine made for this one call and reads the result out of that
 * machine's video state. The 64000 pixels and the palette come straight from it, and the scaled
 * frame is added only when a width is given.
 */
#include "shown_picture.h"

#include <algorithm>
#include <memory>

#include "app/common/scale_frame.h"
#include "machine/dos/program_end.h"
#include "machine/machine.h"
#include "machine/scanout/scanout.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"

std::optional<ShownPicture> ShowPictureFile(const std::string& path, std::optional<int> width, std::string& error) {
  std::string console;
  MachineConfig config;
  config.console = &console;
  Machine machine{std::make_unique<ShowState>()};
  MachineOnThread bound(machine);
  StartMachine(config);
  try {
    ShowPicture(path);
  } catch (const ProgramEnd&) {
    // The report is the console's first line; without a line break, find_first_of gives npos and
    // substr takes the whole text.
    error = console.substr(0, console.find_first_of("\r\n"));
    return std::nullopt;
  }
  const VgaState& vga = MachineView().vga;
  ShownPicture shown;
  std::copy_n(vga.graphics.begin(), shown.screen.pixels.size(), shown.screen.pixels.begin());
  for (int i = 0; i < 256; ++i) {
    const auto& c = vga.dac[i];
    shown.screen.palette[i] = {ExpandDacComponent(c[0]), ExpandDacComponent(c[1]), ExpandDacComponent(c[2])};
  }
  if (width) {
    Image frame, scaled;
    ScanOutNow(frame);
    FrameScaler(*width, *width * 3 / 4).Scale(frame, scaled);
    shown.width = scaled.width;
    shown.height = scaled.height;
    shown.frame = std::move(scaled.pixels);
  }
  return shown;
}
