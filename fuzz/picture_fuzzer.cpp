// libFuzzer target: arbitrary bytes as a picture file, read through the
// run-time's byte reader, then loaded, turned upright and given its palette on
// a fresh machine. Beyond the sanitizers' checks, the reader must yield the
// bytes and then 26 past the end, and the screen and the DAC must hold what
// the bytes say.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "machine/devices/bios.h"
#include "machine/dos/byte_reader.h"
#include "machine/dos/program_end.h"
#include "machine/machine.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"

namespace {

std::string folder;

void RemoveFolder() { std::filesystem::remove_all(folder); }

// The file's byte k as the run-time reads it.
uint8_t ByteAt(const uint8_t* data, size_t size, size_t k) { return k < size ? data[k] : 26; }

void Expect(bool ok) {
  if (!ok) std::abort();
}

void ExpectReaderYields(const std::string& path, const uint8_t* data, size_t size) {
  ByteReader reader;
  Expect(reader.Open(path) == 0);
  for (size_t k = 0; k < size + 300; ++k) {
    uint8_t value;
    Expect(reader.Read(value) == 0 && value == ByteAt(data, size, k));
  }
}

void ExpectMachineHolds(const uint8_t* data, size_t size) {
  const VgaState& vga = CurrentState().vga;
  for (int i = 0; i < 256; ++i) {
    const size_t entry = 54 + 4 * size_t(i);
    Expect(vga.dac[i][0] == ByteAt(data, size, entry + 2) / 4 && vga.dac[i][1] == ByteAt(data, size, entry + 1) / 4 &&
           vga.dac[i][2] == ByteAt(data, size, entry) / 4);
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) Expect(vga.graphics[y * 320 + x] == ByteAt(data, size, 1078 + (199 - y) * 320 + x));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = (std::filesystem::temp_directory_path() / "picture_fuzzer-XXXXXX").string();
  Expect(mkdtemp(folder.data()) != nullptr);
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/datas1.dat";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Expect(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);

  std::string console;
  MachineConfig config;
  config.console = &console;
  Machine machine{std::make_unique<ShowState>()};
  MachineOnThread bound(machine);
  StartMachine(config);

  ExpectReaderYields(path, data, size);

  try {
    SetVideoMode(0x13);
    LoadPicture(path);
    FlipPicture();
    UploadPicturePalette();
  } catch (const ProgramEnd&) {
    return 0;  // a run-time error report: nothing more to compare
  }
  ExpectMachineHolds(data, size);
  return 0;
}
