// The show in a web browser. web/app.js calls these through ccall; mud_play
// runs asynchronously (Asyncify), sleeping whenever the virtual clock is ahead.
#include <emscripten.h>

#include <memory>

#include "app/host_clock.h"
#include "app/web/browser_sink.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

std::unique_ptr<BrowserSink> sink;

}  // namespace

extern "C" {

// Plays the show once on a fresh machine and returns its exit status. The
// test-only arguments: fast runs the clock flat out; captureRetrace keeps that
// retrace's frame (0: none).
EMSCRIPTEN_KEEPALIVE int mud_play(int fast, uint32_t captureRetrace) {
  sink = std::make_unique<BrowserSink>(fast != 0, captureRetrace);
  MachineConfig config;
  config.sink = sink.get();
  config.startTime = HostTimeOfDay();
  StartMachine(config);
  int status = 0;
  try {
    RunShow();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  sink->ShowEnd();
  return status;
}

EMSCRIPTEN_KEEPALIVE const WebImage* mud_frame() { return sink ? &sink->Frame() : nullptr; }

EMSCRIPTEN_KEEPALIVE const WebImage* mud_capture() { return sink ? &sink->Capture() : nullptr; }

EMSCRIPTEN_KEEPALIVE double mud_retraces() { return double(Machine().clock.retraces); }

}  // extern "C"
