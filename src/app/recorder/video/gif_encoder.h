// GIF through giflib, lossless: the frames' own colours, never dithered. A
// frame of up to 256 colours is one image block with its colour table; one
// with more (the DAC changed while it was drawn) is split into bands of rows,
// each a block with a local table of its own. Only what changed since the
// frame before is written, and a frame that shows no change lengthens the
// one before. Delays are in centiseconds, each frame's the difference of
// its rounded start and end times, so that the clip never drifts.
#pragma once
#include "app/recorder/video/video_encoder.h"

VideoEncoder* CreateGifEncoder(int fd, const char* name, const VideoSettings& settings);
