/*
 * Pairs the rectangle FitPicture chooses with the frame's own size.
 */
#include "app/recorder/frame_layout.h"

#include "app/common/picture_fit.h"

FrameLayout LayOutPicture(FrameSize frame) {
  const Rect p = FitPicture(frame.width, frame.height);
  return {frame, p.x, p.y, {p.width, p.height}};
}
