// The video encoder's module: loaded only when a video is recorded, so that
// the recorder maps FFmpeg's libraries only then. It is looked for in
// MUD_VIDEO_MODULE_DIR, relative to the executable's folder (the build tree
// and an installation are laid out alike).
#pragma once
#include <string>

#include "app/recorder/video/video_encoder.h"

// The module's entry point, or nullptr with a one-line reason in `error`.
VideoEncoderFactory LoadVideoModule(std::string& error);
