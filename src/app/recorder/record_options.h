// The recorder's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/common/option_values.h"
#include "machine/state/pc_profiles.h"

struct RecordOptions {
  std::optional<uint32_t> seed;
  std::string traceFile;
  bool traceToStandardOutput = false;  // --trace -
  std::string framesDir;
  std::string screensDir;
  std::string videoFile;
  std::optional<FrameSize> size;  // frames scaled to this; none: native for --frames, default for --video
  bool lossless = false;
  bool crt = false;  // the CRT look over the scaled frames
  uint64_t first = 1;
  uint64_t last = UINT64_MAX;
  std::optional<uint64_t> breakAtMs;
  const PcProfile* pc = nullptr;  // none: instant
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad command line returns false with a one-line message in `error`.
bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error);

extern const std::string kRecordUsage;
