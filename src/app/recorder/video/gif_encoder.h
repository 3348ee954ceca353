// GIF through giflib, lossless: the frames' own colours, never dithered. A
// frame of up to 256 colours is one image block with its colour table; one
// with more (the DAC changed while it was drawn) is split into bands of rows,
// each a block with a local table of its own. Only what changed since the
// frame before is written, and a frame that shows no change lengthens the
// one before. Each frame shows from its start rounded to the centisecond,
// so that the delays alternate (2 and 3 cs a frame every second retrace)
// and the clip never drifts; a frame of several blocks is drawn as
// gif_timeline.h says.
#pragma once
#include "app/recorder/video/video_encoder.h"

VideoEncoder* CreateGifEncoder(int fd, const char* name, const VideoSettings& settings);
