#include "app/common/screen_dump.h"

#include <cstdio>

#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "machine/bios.h"
#include "machine/machine.h"

std::string TextScreenDump() {
  const MachineState& m = Machine();
  std::string out;
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        uint8_t byte = m.vga.text[(row * 80 + column) * 2 + pass];
        if (pass == 0) {
          out += char(byte);
        } else {
          char hex[3];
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

bool WriteScreenDump(const std::string& pathWithoutExtension) {
  const VgaState& vga = Machine().vga;
  if (!IsTextMode(vga.mode)) return WritePngIndexed(pathWithoutExtension + ".png", 320, 200, vga.graphics.data(), vga.dac);
  std::string path = pathWithoutExtension + ".txt";
  std::string text = TextScreenDump();
  std::FILE* file = OpenOutputStream(path);
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}
