/*
 * Turns the machine's current video memory into a file, read through MachineView at the time of
 * the call. The video mode picks the form, and the text page is built whole as a string before
 * anything is written.
 */
#include "app/common/screen_dump.h"

#include <cstdio>

#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "machine/devices/bios.h"
#include "machine/machine.h"
#include "machine/scanout/scanout.h"

std::string TextScreenDump() {
  const MachineState& m = MachineView();
  std::string out;
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        // A cell is two bytes, the character and then its attribute, so `pass` is the offset
        // within it: row 1, column 2 reads byte 164 in the first pass and 165 in the second.
        uint8_t byte = m.vga.text()[(row * 80 + column) * 2 + pass];
        if (pass == 0) {
          out += char(byte);
        } else {
          char hex[3];
          // Two digits and the terminating zero.
          std::snprintf(hex, sizeof hex, "%02x", byte);
          out += hex;
        }
      }
      out += '\n';
    }
  }
  out += "cursor " + std::to_string(m.bios.cursorRow + 1) + " " + std::to_string(m.bios.cursorColumn + 1) + "\n";
  return out;
}

void WriteScreenDump(const std::string& pathWithoutExtension, const OutputRules& rules) {
  const VgaState& vga = MachineView().vga;
  if (IsTextMode(vga.mode)) {
    const std::string text = TextScreenDump();
    WriteOutputFile(pathWithoutExtension + ".txt",
                    std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), rules);
    return;
  }
  PngColours colours;
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) colours[i][c] = ExpandDacComponent(vga.dac[i][c]);
  }
  WriteOutputFile(pathWithoutExtension + ".png", EncodePngIndexed(320, 200, vga.graphics.data(), colours), rules);
}
