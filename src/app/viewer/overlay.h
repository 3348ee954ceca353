// The viewer's overlays, painted in pixels so that every front end shows the
// same: the seek bar with the time, the paused mark, the inspector, the help
// and a notice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/viewer/overlay_layout.h"
#include "app/viewer/viewer_screen.h"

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

// Paints what `overlays` describes; `picture` is where the frame lies on the canvas.
void PaintOverlays(const Canvas& canvas, const Rect& picture, const ViewerOverlays& overlays);

// Where a point lies along the seek bar (0..1), or nothing when it is not on it.
std::optional<double> SeekBarFraction(const Rect& picture, int x, int y);
// Where a point lies along the seek bar, wherever it is: for dragging.
double SeekBarFractionAt(const Rect& picture, int x);
