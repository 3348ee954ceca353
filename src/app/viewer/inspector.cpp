/*
 * Formats the machine's state as it stands at the call: registers become labelled text lines and
 * the DAC becomes packed colours. The scene, the time and the registers come from global state,
 * but the retrace number is passed in, so the caller has to pass the one that belongs to that
 * state.
 */
#include "app/viewer/inspector.h"

#include <cstdio>

#include "app/viewer/overlay_layout.h"
#include "machine/clock/clock.h"
#include "machine/machine.h"
#include "machine/scanout/scanout.h"
#include "machine/state/vga_registers.h"
#include "show/state/show_state.h"

namespace {

// Pads to two digits, so 5 gives "05h" and 0x13 gives "13h".
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value);
  return text;
}

}  // namespace

std::vector<std::string> InspectorLines(uint64_t retrace) {
  const VgaState& vga = MachineView().vga;
  char time[32];
  // The clock counts ticks, converted through microseconds: 1,234,567 of them show as "1.235 s".
  std::snprintf(time, sizeof time, "%.3f s", double(TicksToMicroseconds(Now())) / 1e6);
  std::vector<std::string> lines = {
      std::string("scene     ") + ShowStepName(CurrentStep),
      "retrace   " + std::to_string(retrace) + "  " + time,
      "mode      " + Hex(vga.mode),
      "DAC start " + Hex(vga.dacStartIndex),
      "CRTC 08h  " + Hex(vga.crtc[kCrtcPresetRowScan]) + "  09h " + Hex(vga.crtc[kCrtcMaximumScanLine]),
      "attr 13h  " + Hex(vga.attribute[kAttributePelPanning]),
      std::string("display   ") + (vga.paletteAddressSource ? "on (bit 5 set)" : "blanked (bit 5 clear)"),
      std::string("PC        ") + (MachineView().pc.profile ? MachineView().pc.profile->name : InstantPc().name),
  };
  // Every PC the show can play on, a short line each.
  const std::vector<std::string> names = Wrap(PcProfileNames(" "), 22);
  // Labels fill ten columns, so later rows start with ten spaces to keep the names aligned.
  for (size_t i = 0; i < names.size(); ++i) lines.push_back((i == 0 ? "PCs       " : "          ") + names[i]);
  return lines;
}

std::array<uint32_t, 256> DacColours() {
  std::array<uint32_t, 256> colours;
  const VgaState& vga = MachineView().vga;
  for (int i = 0; i < 256; ++i) {
    const auto& c = vga.dac[i];
    // The top byte stays 0, so a painter that needs opaque pixels has to add the alpha itself.
    colours[i] =
        uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
  }
  return colours;
}
