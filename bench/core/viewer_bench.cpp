// The viewer's costs: scaling a changed frame to the window on the CPU (and
// the CRT look over it), and a seek, which replays the show headless up to
// the target retrace and draws that one frame. The picture files must be in
// the current folder.
#include <benchmark/benchmark.h>

#include <random>

#include "app/common/crt_look.h"
#include "app/common/scale_frame.h"
#include "machine/dos/program_end.h"
#include "machine/scanout/scanout.h"
#include "play_show.h"

namespace {

Image RandomGraphicsFrame() {
  Image frame{kGraphicsImageWidth, kScanLines, 2, std::vector<uint32_t>(size_t(kGraphicsImageWidth) * kScanLines), {}, 0};
  std::mt19937 random(1);
  for (size_t i = 0; i < frame.pixels.size(); i += 2) frame.pixels[i] = frame.pixels[i + 1] = random() & 0xFFFFFF;
  return frame;
}

void ScaleToWindow(benchmark::State& state) {
  const Image frame = RandomGraphicsFrame();
  FrameScaler scaler(int(state.range(0)), int(state.range(1)));
  Image out;
  for (auto _ : state) {
    scaler.Scale(frame, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(ScaleToWindow)->Args({960, 720})->Args({1440, 1080})->Unit(benchmark::kMillisecond);

// A 256-colour frame as the machine gives it to the window, each row on two
// lines: its dots, or (range 2) its colour indices and colours.
Image RowsDrawnTwice(bool indexed) {
  Image frame{kGraphicsImageWidth, kScanLines, 2, {}, std::vector<uint8_t>(kScanLines), 0};
  std::mt19937 random(1);
  frame.indices.resize(size_t(kScreenWidth) * kScanLines);
  for (uint8_t& i : frame.indices) i = uint8_t(random());
  frame.colours.resize(256);
  for (uint32_t& c : frame.colours) c = random() & 0xFFFFFF;
  frame.lineColours.assign(kScanLines, 0);
  for (int y = 1; y < kScanLines; y += 2) frame.repeats[size_t(y)] = 1;
  if (indexed) return frame;
  frame.pixels.resize(size_t(frame.width) * kScanLines);
  for (int y = 0; y < kScanLines; ++y) RgbLine(frame, y, &frame.pixels[size_t(y) * size_t(frame.width)]);
  frame.indices.clear();
  return frame;
}

// Into the memory of a window's surface, every frame all of it anew.
void ScaleRowsToSurface(benchmark::State& state) {
  const Image frame = RowsDrawnTwice(state.range(2) != 0);
  const int width = int(state.range(0)), height = int(state.range(1));
  FrameScaler scaler(width, height);
  std::vector<uint32_t> surface(size_t(width) * size_t(height));
  for (auto _ : state) {
    scaler.Scale(frame, surface.data(), size_t(width));
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(ScaleRowsToSurface)
    ->Args({960, 720, 0})
    ->Args({960, 720, 1})
    ->Args({1440, 1080, 0})
    ->Args({1440, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

// The CRT look over a scaled frame, as the window's CPU path and the recorder lay it.
void CrtLookOverFrame(benchmark::State& state) {
  const Image frame = RandomGraphicsFrame();
  const int width = int(state.range(0)), height = int(state.range(1));
  FrameScaler scaler(width, height);
  Image out;
  scaler.Scale(frame, out);
  const CrtLook look(width, height);
  for (auto _ : state) {
    look.Apply(out.pixels.data(), size_t(width));
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(CrtLookOverFrame)->Args({960, 720})->Args({1440, 1080})->Unit(benchmark::kMillisecond);

// Stops the show once the target frame has been drawn.
class SeekSink : public FrameSink {
 public:
  explicit SeekSink(uint64_t target) : target_(target) {}
  bool WantsFrame(uint64_t retrace) const override { return retrace >= target_; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    if (retrace < target_) return;
    benchmark::DoNotOptimize(frame->pixels.data());
    throw ProgramEnd{0};
  }

 private:
  uint64_t target_;
};

void SeekToRetrace(benchmark::State& state) {
  for (auto _ : state) {
    SeekSink sink(uint64_t(state.range(0)));
    PlayFreshShow(&sink);
  }
}
// The first frame, the middle of the cycling scene, the wobble's last frame.
BENCHMARK(SeekToRetrace)->Arg(1)->Arg(2800)->Arg(5643)->Unit(benchmark::kMillisecond);

}  // namespace
