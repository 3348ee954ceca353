// The viewer's screen on the web page (web/app.js, web/screen.js). Frames
// and overlays are composed here as RGBA and handed to the page, which draws
// the newest on its own animation frames; the page queues its input (keys,
// clicks, the pointer) and wakes the show, which takes the queue whenever
// it waits. Nothing calls into the show while it sleeps, so Asyncify never
// has to unwind twice.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer/viewer_screen.h"

class BrowserScreen : public ViewerScreen {
 public:
  void Draw(const ScreenContent& content) override;
  // Hands the page what was drawn, to draw at its next animation frame.
  void Show() override;
  ViewerInputs WaitForInput(std::optional<WallClock::time_point> until) override;
  bool Fullscreen() const override;
  void SetFullscreen(bool on) override;
  // Offers the frame, scaled as the window's screenshots are, as a PNG download.
  std::string SaveScreenshot(const Image& frame, uint64_t retrace) override;

  // The screen as the program left it, without overlays, once the show has
  // ended; `content` is the viewer's last.
  void ShowEnd(const Image& screen, ScreenContent content);

 private:
  // A picture for one of the page's canvases: its pixels hold the bytes R,
  // G, B, A in memory, row by row.
  struct Canvas {
    Image image;
    uint32_t serial = 0;  // new with every change, for the page to draw each once
    bool shown = false;
  };

  // The queued input, as the viewer's.
  ViewerInputs TakeInput();
  void Compose(const Image& frame);
  void PaintOverlay(ViewerOverlays overlays);
  void Publish(const ScreenContent& content, bool ended);

  // What the overlay shows when the inspector, which changes with every
  // frame, is off: it is painted again only when this changes.
  struct Painted {
    bool help;
    std::string message;
    std::array<int, 6> layout;
    bool operator==(const Painted&) const = default;
  };

  Canvas picture_, overlay_;
  uint64_t composed_ = UINT64_MAX;  // the viewer's frame serial in picture_
  std::optional<Painted> painted_;
  std::optional<ScreenContent> drawn_;  // what the pictures hold, until it is shown
};
