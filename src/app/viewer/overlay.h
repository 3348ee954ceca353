// The viewer's overlays, painted in pixels so that every front end shows the
// same: the seek bar, the inspector, the help and a short message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/viewer/viewer.h"

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Pixels to paint on, `pitch` pixels a row. With `blend`, colours are mixed
// by their alpha into what is there (a frame, 0x00RRGGBB); without, they are
// written as they are (0xAARRGGBB, alpha not premultiplied), for a canvas
// that was cleared to transparent and is laid over the frame later.
struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  size_t pitch = 0;
  bool blend = false;
};

// Paints what `overlays` asks for; `picture` is where the frame lies on the
// canvas. The inspector reads the machine's state.
void PaintOverlays(const Canvas& canvas, const Rect& picture, const ViewerOverlays& overlays, const Viewer& viewer);

// Where a point lies along the seek bar (0..1), or nothing when it is not on it.
std::optional<double> SeekBarFraction(const Rect& picture, int x, int y);
