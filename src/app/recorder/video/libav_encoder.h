// Videos through FFmpeg: libx264 into MP4 and Matroska, libvpx-vp9 into
// WebM, and animated PNG.
#pragma once
#include "app/recorder/video/video_encoder.h"

// An encoder writing `fd` in FFmpeg's muxer `muxer` ("mp4", "matroska",
// "webm", "apng"). Throws OutputFailure.
VideoEncoder* CreateLibavEncoder(int fd, const char* name, const char* muxer, const VideoSettings& settings);
