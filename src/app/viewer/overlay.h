// The viewer's overlays, painted in pixels so that every front end shows the
// same: the seek bar, the inspector, the help and a short message.
#pragma once
#include <optional>

#include "app/viewer/viewer.h"
#include "machine/image.h"

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Paints what `overlays` asks for onto `canvas`, which is cleared to
// transparent first (0xAARRGGBB, alpha not premultiplied); `picture` is where
// the frame lies on it. The inspector reads the machine's state.
void PaintOverlays(Image& canvas, const Rect& picture, const ViewerOverlays& overlays, const Viewer& viewer);

// Where a point lies along the seek bar (0..1), or nothing when it is not on it.
std::optional<double> SeekBarFraction(const Rect& picture, int x, int y);
