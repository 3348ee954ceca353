// The recorder's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/common/option_values.h"
#include "app/recorder/clip_range.h"
#include "app/recorder/video_names.h"
#include "machine/state/pc_profiles.h"

struct RecordOptions {
  std::optional<uint32_t> seed;
  std::string traceFile;
  bool traceToStandardOutput = false;  // --trace -
  std::string framesDir;
  std::string screensDir;
  std::string videoFile;
  const VideoFormat* videoFormat = nullptr;  // the format videoFile names
  // Frames scaled to this, the 4:3 picture centred with bars beside or
  // above it; none: native for --frames, the default for --video.
  std::optional<FrameSize> size;
  std::optional<uint32_t> fps;  // the video resampled to this rate
  bool lossless = false;
  bool crt = false;  // the CRT look over the scaled frames
  ClipRequest clip;
  std::optional<uint64_t> breakAtMs;
  const PcProfile* pc = nullptr;  // none: instant
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad command line returns false with a one-line message in `error`.
bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error);

extern const std::string kRecordUsage;
