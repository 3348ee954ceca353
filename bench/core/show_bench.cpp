// The whole show on the virtual clock: with no output (on the default PC and
// on each period PC), with a sink that
// wants no frame (a viewer seeking, a recorder of screens only), and with
// every frame drawn in memory; and a plain copy of all those frames' bytes.
// The picture files must be in the current folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "machine/scanout/scanout.h"
#include "play_show.h"

namespace {

class ScanOutSink : public FrameSink {
 public:
  void OnRetrace(uint64_t, Ticks, const Image* frame) override {
    frameSizes.push_back(frame->pixels.size() * sizeof(uint32_t));
  }
  std::vector<size_t> frameSizes;
};

class NoFramesSink : public FrameSink {
 public:
  bool WantsFrame(uint64_t) const override { return false; }
  void OnRetrace(uint64_t, Ticks, const Image*) override {}
};

void ShowHeadless(benchmark::State& state) {
  for (auto _ : state) {
    if (PlayFreshShow(nullptr) != 0)
      state.SkipWithError("the show failed: are the picture files in the current folder?");
  }
}

// On each period PC, the slowest first.
void ShowHeadlessOnPc(benchmark::State& state) {
  const char* names[] = {"386sx-16", "486dx2-66", "pentium-100"};
  const PcProfile* pc = FindPcProfile(names[state.range(0)]);
  state.SetLabel(pc->name);
  for (auto _ : state) {
    if (PlayFreshShow(nullptr, 1, pc) != 0)
      state.SkipWithError("the show failed: are the picture files in the current folder?");
  }
}

void ShowNoFramesWanted(benchmark::State& state) {
  for (auto _ : state) {
    NoFramesSink sink;
    if (PlayFreshShow(&sink) != 0) state.SkipWithError("the show failed: are the picture files in the current folder?");
  }
}

void ShowScannedOut(benchmark::State& state) {
  for (auto _ : state) {
    ScanOutSink sink;
    if (PlayFreshShow(&sink) != 0) state.SkipWithError("the show failed: are the picture files in the current folder?");
  }
}

void CopyShowFrames(benchmark::State& state) {
  ScanOutSink sizes;
  if (PlayFreshShow(&sizes) != 0) {
    state.SkipWithError("the show failed: are the picture files in the current folder?");
    return;
  }
  const size_t largest = kTextImageWidth * kScanLines * sizeof(uint32_t);
  std::vector<char> from(largest, 1), to(largest);
  for (auto _ : state) {
    for (size_t bytes : sizes.frameSizes) {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::ClobberMemory();
    }
  }
  state.counters["frames"] = double(sizes.frameSizes.size());
}

BENCHMARK(ShowHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowHeadlessOnPc)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowNoFramesWanted)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowScannedOut)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyShowFrames)->Unit(benchmark::kMillisecond);

}  // namespace
