#include "app/recorder/frame_layout.h"

FrameLayout LayOutPicture(FrameSize frame) {
  FrameLayout layout;
  layout.frame = frame;
  if (frame.width * 3 >= frame.height * 4) {
    layout.picture = {(frame.height * 4 + 1) / 3, frame.height};
  } else {
    layout.picture = {frame.width, (frame.width * 3 + 2) / 4};
  }
  if (layout.picture.width > frame.width) layout.picture.width = frame.width;
  if (layout.picture.height > frame.height) layout.picture.height = frame.height;
  layout.x = (frame.width - layout.picture.width) / 2;
  layout.y = (frame.height - layout.picture.height) / 2;
  return layout;
}
