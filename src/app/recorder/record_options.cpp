/*
 * Turns the command line into a RecordOptions and refuses combinations the recorder cannot carry
 * out. A table of options is declared first, bound by reference to the fields and locals it fills;
 * parsing it checks single values and the outputs that an option needs. What depends on two
 * options together, such as a frame rate and the video's format, is settled afterwards, when both
 * are known whatever their order. Those later checks lean on the table: where it has already
 * required --video, they use the format without a null test.
 */
#include "app/recorder/record_options.h"

#include <algorithm>
#include <cmath>

#include "app/common/command_line.h"
#include "app/common/shared_options.h"
#include "app/recorder/video_names.h"

// Built during static initialisation, before main, because the --pc row and the --seed rule come
// from function calls; whatever those read has to be ready by then. The limits in the text
// (320x240, 3840, 12, 50) are typed by hand, so a change to the constants below must be repeated
// here.
const std::string kRecordUsage =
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
    "  --crt           the look of a period monitor over the video and the\n"
    "                  frames: scan lines and a soft aperture grille (the\n"
    "                  frames then 1600x1200 unless --size says otherwise; not\n"
    "                  for GIF, whose frames keep their own colours)\n"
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
    "  --break-at MS   a break request at that virtual time, in milliseconds\n" +
    HelpRow("--pc NAME", "the PC whose speed the work has: " + PcChoices()) +
    "  -h, --help      this text\n"
    "  -V, --version   the program's name, version and licence\n"
    "A range needs --video, --frames or --screens, --lossless and --fps need\n"
    "--video, and --size, --scale and --crt need --video or --frames.\n" +
    CommandLine::Rule("--seed", "5") +
    "The video is written as NAME.partial-XXXXXX.EXT beside FILE (XXXXXX unique),\n"
    "playable up to about a second before wherever it stops, and becomes FILE\n"
    "when the show ends. Ctrl-C, SIGTERM, SIGHUP, or output that cannot be\n"
    "written, stops the recording: the video so far is kept in the partial file,\n"
    "and the status is 130, 143, 129 or 73. A signal ignored when the recorder\n"
    "starts (SIGHUP under nohup) stays ignored. A progress line goes to standard\n"
    "error when it is a terminal.\n"
    "Exit status: the show's (0, its run-time error's code, 255 after a break),\n"
    "64 a bad command line, 70 a failure of the program's own (out of memory,\n"
    "the video module missing), 73 an output that cannot be written, 128 + N\n"
    "after signal N.\n";

namespace {

constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 3840;
// 3840 / 320 = 12, and 12 * 240 = 2880 is within kMaxSide too, so a size made from --scale needs
// no check of its own.
constexpr uint64_t kMaxScale = kMaxSide / kMinWidth;
// 86,400,000, worked out in int before the conversion: a limit of 25 days would already overflow
// there.
constexpr uint64_t kLastBreakMs = 24 * 3600 * 1000;
// Frames a second a video may be resampled to; a GIF's frames last whole
// centiseconds, and browsers slow down any shorter than two.
constexpr uint64_t kMaxFps = 240, kMaxGifFps = 50;

// "WxH", both even for 4:2:0 chroma.
bool ParseFrameSize(const std::string& text, FrameSize& size) {
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  // The missing x is tested first: npos + 1 wraps to 0, so without the test both substr calls
  // would give the whole text, and "640" would pass as 640x640.
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), kMaxSide, w) ||
      !ParseNumber(text.substr(x + 1), kMaxSide, h)) {
    return false;
  }
  // ParseNumber is given only the upper limit, so the lower ones are checked here: 322x240 passes,
  // 321x240 does not. A refused text leaves `size` untouched.
  if (w < kMinWidth || h < kMinHeight || w % 2 || h % 2) return false;
  size = {int(w), int(h)};
  return true;
}

// A day is more than any show lasts.
constexpr double kMaxSeconds = 24 * 3600;

// The options that choose a range; each needs an output it applies to.
constexpr const char* kRangeOptions[] = {"--first", "--last", "--from", "--to", "--duration", "--scene"};

}  // namespace

// The table writes straight into `options`, so after a false return some fields may already be
// set; only `error` is meaningful then.
bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error) {
  std::string trace;
  std::optional<uint64_t> scale;
  // Makes the value parser for one time field. The inner lambda's reference is to the field
  // itself, not to this call's parameter, so it still holds when Parse runs later.
  auto time = [](std::optional<uint64_t>& target) {
    return [&target](const std::string& text) {
      double seconds = 0;
      if (!ParseTime(text, kMaxSeconds, seconds)) return false;
      // Rounded rather than cut: 1.005 * 1000 comes out just under 1005 in a double, and a plain
      // cast would store 1004.
      target = uint64_t(std::llround(seconds * 1000));  // to the millisecond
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
      .Number("--first", 1, UINT64_MAX, clip.first)
      .Number("--last", 1, UINT64_MAX, clip.last)
      .Value("--from", kTimeWanted, time(clip.fromMs))
      .Value("--to", kTimeWanted, time(clip.toMs))
      .Value("--duration", kTimeWanted, time(clip.durationMs))
      .Value("--scene", "one of " + scenes,
             [&](const std::string& name) {
               clip.scene = name;
               const std::vector<std::string>& names = SceneNames();
               return std::find(names.begin(), names.end(), name) != names.end();
             })
      .Number("--break-at", kLastBreakMs, options.breakAtMs)
      .Value("--video", kVideoNamesWanted,
             [&](const std::string& name) {
               options.videoFile = name;
               // Null for a name whose ending is no known format, which refuses the value. An
               // accepted --video therefore always leaves a format behind, and the checks after
               // parsing depend on that.
               options.videoFormat = VideoFormatFor(name);
               return options.videoFormat != nullptr;
             })
      .Flag("--lossless", options.lossless)
      .Flag("--crt", options.crt)
      .Number("--fps", 1, kMaxFps, options.fps)
      .Value("--size",
             "a size WxH, both even, from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
                 std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide),
             [&](const std::string& text) {
               FrameSize size;
               if (!ParseFrameSize(text, size)) return false;
               options.size = size;
               return true;
             })
      .Number("--scale", 1, kMaxScale, scale)
      .Needs("--lossless", {"--video"})
      .Needs("--fps", {"--video"})
      .Needs("--size", {"--video", "--frames"})
      .Needs("--scale", {"--video", "--frames"})
      .Needs("--crt", {"--video", "--frames"});
  AddPcOption(line, options.pc);
  // --trace does not count as an output here, because a range does not shorten the trace.
  for (const char* range : kRangeOptions) line.Needs(range, {"--video", "--frames", "--screens"});
  if (!line.Parse(argc, argv, error)) return false;
  options.help = line.Help();
  options.version = line.Version();
  // Help and version return before the combination checks, so they work even beside, say, both
  // --size and --scale.
  if (options.help || options.version) return true;
  // Without --trace the text is empty, which leaves both the flag and the file name off.
  options.traceToStandardOutput = trace == "-";
  if (!options.traceToStandardOutput) options.traceFile = trace;
  if (scale) {
    if (options.size) {
      error = "give --size or --scale, not both";
      return false;
    }
    // --scale 5 gives 1600x1200. Both sides are even for every N, since 320 and 240 are.
    options.size = FrameSize{int(*scale) * kMinWidth, int(*scale) * kMinHeight};
  }

  if (options.lossless && !options.videoFormat->takesLossless) {
    error = "option --lossless is for .mp4 and .mkv: APNG and GIF are always lossless, WebM never";
    return false;
  }
  // Unlike --lossless and --fps, --crt may come with --frames alone, so the format can be null
  // here.
  if (options.crt && options.videoFormat && IsGif(*options.videoFormat)) {
    error = "option --crt is not for GIF: its shading needs more colours than a GIF frame holds";
    return false;
  }
  // The table allows up to 240 for any format; a GIF's tighter limit needs the format as well. At
  // 50 a frame lasts 100 / 50 = 2 centiseconds, at 60 it would last under 2.
  if (options.fps && IsGif(*options.videoFormat) && *options.fps > kMaxGifFps) {
    error = "a GIF plays at most " + std::to_string(kMaxGifFps) +
            " frames a second: browsers slow down frames shorter than 2 centiseconds";
    return false;
  }
  // Looks at the request alone, as the show's length is not known yet; Record resolves it against
  // the measured timeline later.
  if (std::optional<std::string> why = CheckClipRequest(clip)) {
    error = *why;
    return false;
  }
  return true;
}
