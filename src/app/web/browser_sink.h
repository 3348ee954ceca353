// The browser's frame sink: keeps the virtual clock in step with the wall
// clock and composes the frames that will be seen, for web/app.js to draw.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/frame_sink.h"
#include "machine/scanout.h"

// A picture as JavaScript reads it from wasm memory: RGBA bytes, row by row.
// The layout is read by web/app.js.
struct WebImage {
  const uint8_t* rgba = nullptr;
  int32_t width = 0, height = 0;
  uint32_t serial = 0;  // new with every update, so that JavaScript draws each once
};

class BrowserSink : public FrameSink {
 public:
  // fast: the virtual clock runs as fast as it can, yielding now and then.
  // captureRetrace: that retrace's frame is kept in Capture() (0: none).
  BrowserSink(bool fast, uint64_t captureRetrace);

  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override;
  // Composes the screen as the program left it.
  void ShowEnd();

  const WebImage& Frame() const { return frame_.view; }
  const WebImage& Capture() const { return capture_.view; }

 private:
  struct Picture {
    std::vector<uint32_t> pixels;
    WebImage view;
  };

  // Waits until the retrace is due; returns whether its frame will be seen.
  bool Pace(Ticks time);
  void Compose(const Image& image, Picture& into);

  bool fast_;
  uint64_t captureRetrace_;
  double startMs_;      // wall time of virtual time zero
  double lastYieldMs_;  // in the fast mode
  Image end_;
  Picture frame_, capture_;
};
