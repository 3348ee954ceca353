// One frame's scanout in each mode, and a plain copy of as many output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "machine/devices/bios.h"
#include "machine/machine.h"
#include "machine/scanout/scanout.h"

namespace {

// Random video memory and DAC: no run of equal pixels or cells to profit from.
void StartRandomMachine(uint8_t mode) {
  StartMachine({});
  SetVideoMode(mode);
  std::mt19937 random(1);
  VgaState& vga = CurrentState().vga;
  for (uint8_t& b : vga.graphics) b = uint8_t(random());
  for (uint8_t& b : vga.text()) b = uint8_t(random());
  for (auto& entry : vga.dac) {
    for (uint8_t& c : entry) c = uint8_t(random() % 64);
  }
}

void ScanOutFrame(benchmark::State& state, uint8_t mode) {
  Machine machine;
  MachineOnThread bound(machine);
  StartRandomMachine(mode);
  Image image;
  uint64_t frame = 0;
  for (auto _ : state) {
    ScanOut(CurrentState().vga, image, ++frame);
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}

void CopyFrame(benchmark::State& state, int width) {
  std::vector<uint32_t> from(size_t(width) * kScanLines, 0x00123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(ScanOutFrame, mode13h, uint8_t(0x13));
BENCHMARK_CAPTURE(CopyFrame, mode13h, kGraphicsImageWidth);
BENCHMARK_CAPTURE(ScanOutFrame, text, uint8_t(0x03));
BENCHMARK_CAPTURE(CopyFrame, text, kTextImageWidth);

}  // namespace
