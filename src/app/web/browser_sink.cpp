#include "app/web/browser_sink.h"

#include <emscripten.h>

#include <algorithm>

#include "machine/machine.h"

namespace {

constexpr double kFrameMs = double(kTicksPerFrame) / kTicksPerMillisecond;
// Further behind than this (a hidden tab, a busy machine), the show goes on
// from where it is instead of racing to catch up.
constexpr double kMaxLagMs = 250;
// How long the fast mode runs between yields to the browser.
constexpr double kFastSliceMs = 50;

uint32_t lastSerial = 0;  // serials are unique across sinks, for a new show's frames to be drawn

// 0x00RRGGBB to the bytes R, G, B, 255 in little-endian memory.
uint32_t ToRgba(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }

}  // namespace

BrowserSink::BrowserSink(bool fast, uint64_t captureRetrace)
    : fast_(fast), captureRetrace_(captureRetrace), startMs_(emscripten_get_now()), lastYieldMs_(startMs_) {}

void BrowserSink::OnRetrace(uint64_t retrace, Ticks time, const Image* frame) {
  if (retrace == captureRetrace_) Compose(*frame, capture_);
  if (Pace(time)) Compose(*frame, frame_);
}

void BrowserSink::ShowEnd() {
  ScanOut(end_, Machine().clock.retraces);
  Compose(end_, frame_);
}

bool BrowserSink::Pace(Ticks time) {
  double now = emscripten_get_now();
  if (fast_) {
    if (now - lastYieldMs_ < kFastSliceMs) return false;
    emscripten_sleep(0);
    lastYieldMs_ = emscripten_get_now();
    return true;
  }
  double due = startMs_ + double(time) / kTicksPerMillisecond;
  if (now - due > kMaxLagMs) {
    startMs_ += now - due;
    return true;
  }
  if (due > now) {
    emscripten_sleep(unsigned(due - now));
    return true;
  }
  return now - due < kFrameMs;
}

void BrowserSink::Compose(const Image& image, Picture& into) {
  into.pixels.resize(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), into.pixels.begin(), ToRgba);
  into.view.rgba = reinterpret_cast<const uint8_t*>(into.pixels.data());
  into.view.width = image.width;
  into.view.height = image.height;
  into.view.serial = ++lastSerial;
}
