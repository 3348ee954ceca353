// The video encoder module's entry point: FFmpeg's encoders and muxers, and
// GIF through giflib.
#include <cstring>

#include "app/recorder/video/gif_encoder.h"
#include "app/recorder/video/libav_encoder.h"

extern "C" [[gnu::visibility("default")]] VideoEncoder* MudCreateVideoEncoder(int fd, const char* name,
                                                                              const char* muxer,
                                                                              const VideoSettings& settings) {
  if (std::strcmp(muxer, "gif") == 0) return CreateGifEncoder(fd, name, settings);
  return CreateLibavEncoder(fd, name, muxer, settings);
}
