#include "app/recorder/record_options.h"

#include <algorithm>

#include "app/common/command_line.h"
#include "app/recorder/clip_times.h"
#include "app/recorder/video_names.h"

const char kRecordUsage[] =
    "usage: mudpinwheel-record [options]\n"
    "Plays the show on the virtual clock without a window, reading the picture\n"
    "files from the current folder; the exit status is the show's.\n"
    "  --seed N        start the random generator at N instead of the clock\n"
    "  --trace FILE    write the machine trace (- for standard output)\n"
    "  --frames DIR    every displayed frame as DIR/NNNNNN.png, and DIR/end.png\n"
    "                  (the screen at the end) when the range reaches the end\n"
    "  --screens DIR   every frame's video memory as DIR/NNNNNN.png or .txt\n"
    "  --video FILE    the show as a video, by the name's ending: .mp4 or .mkv\n"
    "                  (H.264 yuv420p, x264 preset veryfast, CRF 18, chapters at\n"
    "                  the scenes), .webm (VP9 yuv420p), .apng or .png (animated\n"
    "                  PNG, lossless) or .gif (lossless: scaled by whole pixels, so\n"
    "                  that every frame keeps its own colours, none dithered);\n"
    "                  one frame a retrace at the VGA's 125875/1796 (about 70.086)\n"
    "                  frames a second, a GIF every second retrace\n"
    "  --fps N         the video at N frames a second (GIF: at most 50), each\n"
    "                  frame the one on screen at its time, the length the same\n"
    "  --lossless      .mp4 or .mkv in lossless RGB H.264 (libx264rgb, QP 0): its\n"
    "                  decoded frames equal the --frames pictures exactly\n"
    "  --size WxH      frames of this size, both even, from 320x240 to 3840x3840:\n"
    "                  the 4:3 picture scaled to fit, with black bars beside or\n"
    "                  above it (1280x720: bars left and right); the video's\n"
    "                  default is 1600x1200 (APNG and GIF 640x480), --frames are\n"
    "                  640x400 or 720x400\n"
    "  --scale N       the same as --size (320N)x(240N), N from 1 to 12\n"
    "The part of the show that --video, --frames and --screens get (all of it\n"
    "without these):\n"
    "  --first K       from retrace K on\n"
    "  --last K        up to retrace K\n"
    "  --from T        from time T on, in seconds (12.5) or minutes and seconds\n"
    "                  (1:02.250)\n"
    "  --to T          up to time T\n"
    "  --duration T    T long, from --from or the start of --scene\n"
    "  --scene NAME    one scene: title, stretch, colour-cycling, pulse,\n"
    "                  end-screen, or pictures (the three picture scenes)\n"
    "Other options:\n"
    "  --break-at MS   a break request at that virtual time, in milliseconds\n"
    "  --pc NAME       the PC whose speed the work has: instant (no time, the\n"
    "                  default), 386sx-16, 486dx2-66 or pentium-100\n"
    "  -h, --help      this text\n"
    "  -V, --version   the program's name, version and licence\n"
    "A value follows its option as the next argument or after = (--seed 5 or\n"
    "--seed=5); each option is given once.\n"
    "The video is written as NAME.partial-XXXXXX.EXT beside FILE (XXXXXX unique),\n"
    "playable up to about a second before wherever it stops, and becomes FILE\n"
    "when the show ends. Ctrl-C, SIGTERM, SIGHUP, or output that cannot be\n"
    "written, stops the recording: the video so far is kept in the partial file,\n"
    "and the status is 130, 143, 129 or 73. A signal ignored when the recorder\n"
    "starts (SIGHUP under nohup) stays ignored. A progress line goes to standard\n"
    "error when it is a terminal.\n";

namespace {

constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 3840;
constexpr uint64_t kMaxScale = kMaxSide / kMinWidth;
constexpr uint64_t kLastBreakMs = 24 * 3600 * 1000;
// Frames a second a video may be resampled to; a GIF's frames last whole
// centiseconds, and browsers slow down any shorter than two.
constexpr uint64_t kMaxFps = 240, kMaxGifFps = 50;

// "WxH", both even for 4:2:0 chroma.
bool ParseFrameSize(const std::string& text, FrameSize& size) {
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), kMaxSide, w) ||
      !ParseNumber(text.substr(x + 1), kMaxSide, h)) {
    return false;
  }
  if (w < kMinWidth || h < kMinHeight || w % 2 || h % 2) return false;
  size = {int(w), int(h)};
  return true;
}

// The options that need an output, and which outputs they apply to.
struct Needs {
  const char* option;
  bool given;
  bool met;
  const char* what;
};

}  // namespace

bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error) {
  std::string trace;
  std::optional<uint64_t> scale;
  auto time = [](std::optional<uint64_t>& target) {
    return [&target](const std::string& text) {
      uint64_t ms = 0;
      if (!ParseClockTime(text, ms)) return false;
      target = ms;
      return true;
    };
  };
  ClipRequest& clip = options.clip;
  std::string scenes;
  for (const std::string& name : SceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
  CommandLine line;
  line.Number("--seed", UINT32_MAX, options.seed)
      .Text("--trace", "a file name, or - for standard output", trace)
      .Text("--frames", "a folder", options.framesDir)
      .Text("--screens", "a folder", options.screensDir)
      .Number("--first", UINT64_MAX, clip.first)
      .Number("--last", UINT64_MAX, clip.last)
      .Value("--from", kClockTimeWanted, time(clip.fromMs))
      .Value("--to", kClockTimeWanted, time(clip.toMs))
      .Value("--duration", kClockTimeWanted, time(clip.durationMs))
      .Value("--scene", "one of " + scenes,
             [&](const std::string& name) {
               clip.scene = name;
               const std::vector<std::string>& names = SceneNames();
               return std::find(names.begin(), names.end(), name) != names.end();
             })
      .Number("--break-at", kLastBreakMs, options.breakAtMs)
      .Value("--pc", "one of " + PcProfileNames(),
             [&](const std::string& name) {
               options.pc = FindPcProfile(name);
               return options.pc != nullptr;
             })
      .Value("--video", kVideoNamesWanted,
             [&](const std::string& name) {
               options.videoFile = name;
               options.videoFormat = VideoFormatFor(name);
               return options.videoFormat != nullptr;
             })
      .Flag("--lossless", options.lossless)
      .Value("--fps", "a number of frames a second from 1 to " + std::to_string(kMaxFps),
             [&](const std::string& text) {
               uint64_t fps = 0;
               if (!ParseNumber(text, kMaxFps, fps) || fps == 0) return false;
               options.fps = uint32_t(fps);
               return true;
             })
      .Value("--size",
             "a size WxH, both even, from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
                 std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide),
             [&](const std::string& text) {
               FrameSize size;
               if (!ParseFrameSize(text, size)) return false;
               options.size = size;
               return true;
             })
      .Value("--scale", "a whole number from 1 to " + std::to_string(kMaxScale), [&](const std::string& text) {
        uint64_t n = 0;
        if (!ParseNumber(text, kMaxScale, n) || n == 0) return false;
        scale = n;
        return true;
      });
  if (!line.Parse(argc, argv, error)) return false;
  options.help = line.Help();
  options.version = line.Version();
  if (options.help || options.version) return true;
  options.traceToStandardOutput = trace == "-";
  if (!options.traceToStandardOutput) options.traceFile = trace;
  if (scale) {
    if (options.size) {
      error = "give --size or --scale, not both";
      return false;
    }
    options.size = FrameSize{int(*scale) * kMinWidth, int(*scale) * kMinHeight};
  }

  const bool video = !options.videoFile.empty(), frames = !options.framesDir.empty();
  const bool range = clip.Given(), framed = video || frames || !options.screensDir.empty();
  const char* rangeOption = clip.first   ? "--first"
                            : clip.last  ? "--last"
                            : clip.fromMs ? "--from"
                            : clip.toMs   ? "--to"
                            : clip.durationMs ? "--duration"
                                              : "--scene";
  const Needs needs[] = {
      {"--lossless", options.lossless, video, "--video"},
      {"--fps", options.fps.has_value(), video, "--video"},
      {scale ? "--scale" : "--size", options.size.has_value(), video || frames, "--video or --frames"},
      {rangeOption, range, framed, "--video, --frames or --screens, which it applies to"},
  };
  for (const Needs& need : needs) {
    if (need.given && !need.met) {
      error = std::string("option ") + need.option + " needs " + need.what;
      return false;
    }
  }
  if (options.lossless && !options.videoFormat->takesLossless) {
    error = "option --lossless is for .mp4 and .mkv: APNG and GIF are always lossless, WebM never";
    return false;
  }
  if (options.fps && IsGif(*options.videoFormat) && *options.fps > kMaxGifFps) {
    error = "a GIF plays at most " + std::to_string(kMaxGifFps) +
            " frames a second: browsers slow down frames shorter than 2 centiseconds";
    return false;
  }
  if (std::optional<std::string> why = CheckClipRequest(clip)) {
    error = *why;
    return false;
  }
  return true;
}
