// Where the 4:3 picture goes in a frame of any size: as large as fits,
// centred, with black bars beside it (a wide frame) or above and below it.
#pragma once
#include "app/common/option_values.h"

struct FrameLayout {
  FrameSize frame;
  int x = 0, y = 0;      // the picture's top left corner in the frame
  FrameSize picture;
};

FrameLayout LayOutPicture(FrameSize frame);
