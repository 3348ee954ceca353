#include "app/web/browser_screen.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/common/scale_frame.h"
#include "app/viewer/overlay.h"
#include "app/viewer/viewer.h"
#include "app/web/page_actions.h"

namespace {

// 0x00RRGGBB to the bytes R, G, B, 255 in little-endian memory.
uint32_t RgbToRgba(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }
// 0xAARRGGBB to the bytes R, G, B, A.
uint32_t ArgbToRgba(uint32_t p) { return (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); }

// The page's side: Module.page, in web/app.js and web/screen.js.

// The next queued input: its name (one of page_actions.cpp) and value; false
// when the queue is empty.
EM_JS(bool, NextPageInput, (char* name, int size, double* value), {
  const next = Module.page.input.queue.shift();
  if (!next) return false;
  stringToUTF8(next.name, name, size);
  HEAPF64[value >> 3] = next.value;
  return true;
});

// Sleeps until input is queued or `ms` have passed (no limit when negative).
EM_ASYNC_JS(void, WaitForPageInput, (double ms), { await Module.page.input.wait(ms); });

// The overlay canvas's size and the picture's place on it, in device pixels:
// width, height, x, y, picture width, picture height.
EM_JS(void, ReadPageLayout, (int* out), {
  const l = Module.page.layout;
  HEAP32.set([ l.width, l.height, l.x, l.y, l.pictureWidth, l.pictureHeight ], out >> 2);
});

EM_JS(void, PagePresent,
      (const uint32_t* picture, int width, int height, uint32_t pictureSerial, const uint32_t* overlay,
       int overlayWidth, int overlayHeight, uint32_t overlaySerial, double retrace, double lastRetrace, double position,
       const double* marks, int markCount, bool paused, double speed, bool seekBar, bool ended),
      {
        Module.page.present({
          picture,
          width,
          height,
          pictureSerial,
          overlay,
          overlayWidth,
          overlayHeight,
          overlaySerial,
          retrace,
          lastRetrace,
          position,
          marks : Array.from(HEAPF64.subarray(marks >> 3, (marks >> 3) + markCount)),
          paused : Boolean(paused),
          speed,
          seekBar : Boolean(seekBar),
          ended : Boolean(ended)
        });
      });

// What the page's own controls show beside the seek bar's: the clip's marks
// (0..1, below 0 when not set) and, with the help, the PC and how to choose one.
EM_JS(void, PageControls, (double clipIn, double clipOut, bool help, const char* pc, const char* pcChoice), {
  if (Module.page.controls) {
    Module.page.controls({clipIn, clipOut, help, pc : UTF8ToString(pc), pcChoice : UTF8ToString(pcChoice)});
  }
});

EM_JS(void, PageDownloadPng, (const char* name, const uint32_t* rgba, int width, int height),
      { Module.page.downloadPng(UTF8ToString(name), rgba, width, height); });

EM_JS(void, PageToggleFullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(bool, PageFullscreen, (), { return Boolean(document.fullscreenElement); });

}  // namespace

void BrowserScreen::Draw(const ScreenContent& content) {
  if (content.frameSerial != composed_) {
    Compose(*content.frame);
    composed_ = content.frameSerial;
  }
  PaintOverlay(content.overlays);
  drawn_ = content;
  drawn_->frame = nullptr;  // composed into the picture already
}

void BrowserScreen::Show() {
  if (drawn_) Publish(*drawn_, false);
  drawn_.reset();
}

void BrowserScreen::ShowEnd(const Image& screen, ScreenContent content) {
  Compose(screen);
  composed_ = UINT64_MAX;
  ViewerOverlays& overlays = content.overlays;
  overlays.help = false;
  overlays.inspector.clear();
  overlays.message.clear();
  PaintOverlay(overlays);
  Publish(content, true);
}

void BrowserScreen::Compose(const Image& frame) {
  Image& image = picture_.image;
  image.width = frame.width;
  image.height = frame.height;
  image.pixels.resize(frame.pixels.size());
  std::transform(frame.pixels.begin(), frame.pixels.end(), image.pixels.begin(), RgbToRgba);
  ++picture_.serial;
}

// The seek bar is the page's own, under the picture; the rest is painted as
// in the window, over the whole stage so that the inspector may sit beside
// the picture.
void BrowserScreen::PaintOverlay(ViewerOverlays overlays) {
  overlays.seekBar = overlays.pausedMark = false;
  const bool any = overlays.Any();
  if (!any) {
    if (overlay_.shown) ++overlay_.serial;
    overlay_.shown = false;
    painted_.reset();
    return;
  }
  std::array<int, 6> layout;
  ReadPageLayout(layout.data());
  Painted now{overlays.help, overlays.message, layout};
  const bool inspector = !overlays.inspector.empty();
  if (!inspector && painted_ == now) return;  // the overlay on the page is still right
  Image& canvas = overlay_.image;
  canvas.width = std::max(1, layout[0]);
  canvas.height = std::max(1, layout[1]);
  canvas.pixels.assign(size_t(canvas.width) * canvas.height, 0);
  PaintOverlays({canvas.pixels.data(), canvas.width, canvas.height, size_t(canvas.width), false},
                Rect{layout[2], layout[3], layout[4], layout[5]}, overlays);
  for (uint32_t& p : canvas.pixels) p = ArgbToRgba(p);
  overlay_.shown = true;
  ++overlay_.serial;
  painted_ = inspector ? std::nullopt : std::optional<Painted>(now);
}

void BrowserScreen::Publish(const ScreenContent& content, bool ended) {
  const Image& picture = picture_.image;
  const Image& overlay = overlay_.image;
  const ViewerOverlays& overlays = content.overlays;
  PagePresent(picture.pixels.data(), picture.width, picture.height, picture_.serial,
              overlay_.shown ? overlay.pixels.data() : nullptr, overlay.width, overlay.height, overlay_.serial,
              double(content.retrace), double(content.lastRetrace), overlays.position, overlays.marks.data(),
              int(overlays.marks.size()), content.paused, content.speed, overlays.seekBar, ended);
  PageControls(overlays.clipIn, overlays.clipOut, overlays.help, overlays.pc.c_str(), overlays.pcChoice.c_str());
}

ViewerInputs BrowserScreen::WaitForInput(std::optional<WallClock::time_point> until) {
  ViewerInputs inputs = TakeInput();
  // Late already: the page gets its turn once the show is on time again.
  if (!inputs.empty() || (until && *until <= WallClock::now())) return inputs;
  double ms = -1;
  if (until) ms = std::max(0.0, std::chrono::duration<double, std::milli>(*until - WallClock::now()).count());
  WaitForPageInput(ms);
  return TakeInput();
}

ViewerInputs BrowserScreen::TakeInput() {
  char name[32];
  double value = 0;
  ViewerInputs inputs;
  while (NextPageInput(name, sizeof name, &value)) {
    if (std::optional<ViewerAction> action = PageAction(name)) {
      inputs.push_back({*action, value});
    } else {
      std::fprintf(stderr, "mudpinwheel: the page sent an unknown input '%s'\n", name);
    }
  }
  return inputs;
}

bool BrowserScreen::Fullscreen() const { return PageFullscreen(); }

void BrowserScreen::SetFullscreen(bool on) {
  if (on != PageFullscreen()) PageToggleFullscreen();
}

std::string BrowserScreen::SaveScreenshot(const Image& frame, uint64_t retrace) {
  if (frame.pixels.empty()) return "";
  Image shot;
  FrameScaler(kScreenshotWidth, kScreenshotHeight).Scale(frame, shot);
  for (uint32_t& p : shot.pixels) p = RgbToRgba(p);
  char name[48];
  std::snprintf(name, sizeof name, "mudpinwheel-%06llu.png", static_cast<unsigned long long>(retrace));
  PageDownloadPng(name, shot.pixels.data(), shot.width, shot.height);
  return name;
}
