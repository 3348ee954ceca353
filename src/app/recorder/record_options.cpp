#include "app/recorder/record_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/recorder/video_names.h"

const char kRecordUsage[] =
    "usage: mudpinwheel-record [options]\n"
    "Plays the show on the virtual clock without a window, reading the picture\n"
    "files from the current folder; the exit status is the show's.\n"
    "  --seed N        start the random generator at N instead of the clock\n"
    "  --trace FILE    write the machine trace\n"
    "  --frames DIR    every displayed frame as DIR/NNNNNN.png (and DIR/end.png)\n"
    "  --screens DIR   every frame's video memory as DIR/NNNNNN.png or .txt\n"
    "  --first K       write frames and screens from retrace K on\n"
    "  --last K        write frames and screens up to retrace K\n"
    "  --break-at MS   a break request at that virtual time, in milliseconds\n"
    "  --video FILE    the whole show as a video, FILE.mp4 or FILE.mkv: one frame\n"
    "                  a retrace at the VGA's 125875/1796 (about 70.086) frames a\n"
    "                  second; H.264 yuv420p, x264 preset veryfast, CRF 18\n"
    "  --lossless      the video in lossless RGB H.264 (libx264rgb, QP 0): its\n"
    "                  decoded frames equal the --frames pictures exactly\n"
    "  --size WxH      frames scaled to this 4:3 size, from 320x240 to 3840x2880,\n"
    "                  W a multiple of 8 (video default 1600x1200; --frames are\n"
    "                  640x400 or 720x400 without it)\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n"
    "The video is written as NAME.partial-XXXXXX.EXT beside FILE (XXXXXX unique),\n"
    "playable up to about a second before wherever it stops, and becomes FILE\n"
    "when the show ends. Ctrl-C, SIGTERM, SIGHUP, or output that cannot be\n"
    "written, stops the recording: the video so far is kept in the partial file,\n"
    "and the status is 130, 143, 129 or 73. A progress line goes to standard\n"
    "error when it is a terminal.\n";

namespace {

constexpr int kMinWidth = 320, kMaxWidth = 3840;

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || n > max) return false;
  value = n;
  return true;
}

// "WxH": 4:3 with even sides (for 4:2:0 chroma), so W is a multiple of 8.
bool ParseSize(const std::string& text, FrameSize& size) {
  size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), kMaxWidth, w) ||
      !ParseNumber(text.substr(x + 1), kMaxWidth, h)) {
    return false;
  }
  if (w < kMinWidth || w % 8 != 0 || h * 4 != w * 3) return false;
  size = {int(w), int(h)};
  return true;
}

bool TakesValue(const std::string& name) {
  static const char* const kTakesValue[] = {"--seed", "--trace", "--frames", "--screens", "--first",
                                            "--last", "--break-at", "--video", "--size"};
  for (const char* option : kTakesValue) {
    if (name == option) return true;
  }
  return false;
}

}  // namespace

bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i], value;
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--version") {
      options.version = true;
      continue;
    }
    if (name == "--lossless") {
      options.lossless = true;
      continue;
    }
    size_t equals = name.find('=');
    bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (!TakesValue(name)) {
      error = "unknown option '" + name + "' (see --help)";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    uint64_t number = 0;
    bool numeric = name == "--seed" || name == "--first" || name == "--last" || name == "--break-at";
    uint64_t max = name == "--seed" ? UINT32_MAX : name == "--break-at" ? 86400000ull : UINT64_MAX;
    if (numeric && !ParseNumber(value, max, number)) {
      error = "option " + name + " needs a decimal number" + (name == "--seed" ? " below 2^32" : "") + ", not '" + value + "'";
      return false;
    }
    if (!numeric && value.empty()) {
      error = "option " + name + " needs a non-empty value";
      return false;
    }
    FrameSize size;
    if (name == "--size" && !ParseSize(value, size)) {
      error = "option --size needs a 4:3 size WxH from 320x240 to 3840x2880, W a multiple of 8, not '" + value + "'";
      return false;
    }
    if (name == "--video" && !VideoMuxerFor(value)) {
      error = "cannot tell the video format of '" + value + "': use a name ending in .mp4 or .mkv";
      return false;
    }
    if (name == "--seed") options.seed = uint32_t(number);
    else if (name == "--trace") options.traceFile = value;
    else if (name == "--frames") options.framesDir = value;
    else if (name == "--screens") options.screensDir = value;
    else if (name == "--video") options.videoFile = value;
    else if (name == "--size") options.size = size;
    else if (name == "--first") options.first = number;
    else if (name == "--last") options.last = number;
    else options.breakAtMs = number;
  }
  if (options.lossless && options.videoFile.empty()) {
    error = "option --lossless needs --video";
    return false;
  }
  return true;
}
