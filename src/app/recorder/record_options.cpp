#include "app/recorder/record_options.h"

#include "app/common/command_line.h"
#include "app/common/shared_options.h"
#include "app/recorder/video_names.h"

const std::string kRecordUsage =
    "usage: mudpinwheel-record [options]\n"
    "Plays the show on the virtual clock without a window, reading the picture\n"
    "files from the current folder; the exit status is the show's.\n"
    "  --seed N        start the random generator at N instead of the clock\n"
    "  --trace FILE    write the machine trace (- for standard output)\n"
    "  --frames DIR    every displayed frame as DIR/NNNNNN.png (and DIR/end.png)\n"
    "  --screens DIR   every frame's video memory as DIR/NNNNNN.png or .txt\n"
    "  --first K       write frames and screens from retrace K on\n"
    "  --last K        write frames and screens up to retrace K\n"
    "  --break-at MS   a break request at that virtual time, in milliseconds\n" +
    HelpRow("--pc NAME", "the PC whose speed the work has: " + PcChoices()) +
    "  --video FILE    the whole show as a video, FILE.mp4 or FILE.mkv: one frame\n"
    "                  a retrace at the VGA's 125875/1796 (about 70.086) frames a\n"
    "                  second; H.264 yuv420p, x264 preset veryfast, CRF 18\n"
    "  --lossless      the video in lossless RGB H.264 (libx264rgb, QP 0): its\n"
    "                  decoded frames equal the --frames pictures exactly\n"
    "  --size WxH      frames scaled to this 4:3 size, from 320x240 to 3840x2880,\n"
    "                  W a multiple of 8 (video default 1600x1200; --frames are\n"
    "                  640x400 or 720x400 without it)\n"
    "  --crt           the look of a period monitor over the video and the\n"
    "                  frames: scan lines and a soft aperture grille (the\n"
    "                  frames then 1600x1200 unless --size says otherwise)\n"
    "  -h, --help      this text\n"
    "  -V, --version   the program's name, version and licence\n"
    "--first, --last need --frames or --screens, --lossless needs --video and\n"
    "--size and --crt need --video or --frames.\n" +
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

// Even sides for 4:2:0 chroma, so W is a multiple of 8.
constexpr SizeRule kSizes = {320, 3840, 8};
constexpr uint64_t kLastBreakMs = 24 * 3600 * 1000;

}  // namespace

bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error) {
  std::string trace;
  CommandLine line;
  line.Number("--seed", UINT32_MAX, options.seed)
      .Text("--trace", "a file name, or - for standard output", trace)
      .Text("--frames", "a folder", options.framesDir)
      .Text("--screens", "a folder", options.screensDir)
      .Number("--first", 1, UINT64_MAX, options.first)
      .Number("--last", 1, UINT64_MAX, options.last)
      .Number("--break-at", kLastBreakMs, options.breakAtMs)
      .Value("--video", "a file name ending in .mp4 or .mkv",
             [&](const std::string& name) {
               options.videoFile = name;
               return VideoMuxerFor(name) != nullptr;
             })
      .Flag("--lossless", options.lossless)
      .Flag("--crt", options.crt);
  AddPcOption(line, options.pc);
  AddSizeOption(line, kSizes, options.size)
      .Needs("--first", {"--frames", "--screens"})
      .Needs("--last", {"--frames", "--screens"})
      .Needs("--lossless", {"--video"})
      .Needs("--size", {"--video", "--frames"})
      .Needs("--crt", {"--video", "--frames"});
  if (!line.Parse(argc, argv, error)) return false;
  options.help = line.Help();
  options.version = line.Version();
  options.traceToStandardOutput = trace == "-";
  if (!options.traceToStandardOutput) options.traceFile = trace;
  if (options.first > options.last) {
    error = "--first " + std::to_string(options.first) + " comes after --last " + std::to_string(options.last) +
            ": no retrace to write";
    return false;
  }
  return true;
}
