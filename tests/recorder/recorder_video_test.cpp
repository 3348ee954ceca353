// The recorder's videos, looked into with ffprobe and decoded with ffmpeg.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>

#include "media.h"
#include "run_program.h"
#include "support/picture_files.h"

namespace {

constexpr int kShowRetraces = 5644;

class RecorderVideo : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteSamplePictures(); }
  ScratchFolder folder_;
};

// The partial files in the current folder, "show.partial-XXXXXX.mp4" and the like.
std::vector<std::string> PartialVideos() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    if (name.find(".partial-") != std::string::npos) names.push_back(name);
  }
  return names;
}

double Number(const std::map<std::string, std::string>& fields, const std::string& key) {
  auto it = fields.find(key);
  return it == fields.end() ? NAN : std::atof(it->second.c_str());
}

// --- the whole show, with frames of the same retraces to compare

struct WholeShowCase {
  std::string file;
  bool lossless;
  const char* pixelFormat;  // as decoded
  const char* frameRate;    // as ffprobe tells it; Matroska's millisecond times only approximate it
  double minimumPsnr;       // of a decoded frame against its PNG, through yuv420p when lossy
};

void PrintTo(const WholeShowCase& c, std::ostream* out) { *out << c.file << (c.lossless ? " lossless" : ""); }

class VideoOfTheShow : public RecorderVideo, public testing::WithParamInterface<WholeShowCase> {};

TEST_P(VideoOfTheShow, HasAFrameForEveryRetraceLikeTheFrameFiles) {
  const WholeShowCase& c = GetParam();
  std::vector<std::string> args = {"--seed", "1", "--video", c.file, "--size", "320x240"};
  if (c.lossless) args.push_back("--lossless");
  ProgramResult run = RunProgram(Recorder(args));
  ASSERT_EQ(run.status, 0) << run.err;
  // The same run's frames, for two retraces (a range would limit the video too).
  ASSERT_EQ(
      RunProgram(Recorder({"--seed", "1", "--size", "320x240", "--frames", "f", "--first", "4644", "--last", "4645"}))
          .status,
      0);
  EXPECT_EQ(run.err, "");  // not a terminal: no progress line
  EXPECT_EQ(PartialVideos(), std::vector<std::string>{});

  auto fields = ProbeVideo(c.file);
  EXPECT_EQ(fields["codec_name"], "h264");
  EXPECT_EQ(fields["pix_fmt"], c.pixelFormat);
  EXPECT_EQ(fields["width"], "320");
  EXPECT_EQ(fields["height"], "240");
  EXPECT_EQ(fields["nb_read_packets"], std::to_string(kShowRetraces));
  if (*c.frameRate) {
    EXPECT_EQ(fields["r_frame_rate"], c.frameRate);
  }
  EXPECT_NEAR(Number(fields, "format.duration"), kShowRetraces * kFrameSeconds, kFrameSeconds);

  // Frame k of the video is retrace k + 1: the last graphics frame and the
  // first text frame, decoded together.
  const std::vector<std::string> frames = DecodedFrames(c.file, {4643, 4644}, 320 * 240 * 3);
  ASSERT_EQ(frames.size(), 2u);
  for (int retrace : {4644, 4645}) {
    std::string png = DecodedFrame("f/00" + std::to_string(retrace) + ".png", 0, !c.lossless);
    EXPECT_GE(Psnr(frames[size_t(retrace - 4644)], png), c.minimumPsnr) << retrace;
    // Not the neighbouring frame's picture, when the screen changes there.
    if (retrace == 4645) {
      EXPECT_LT(Psnr(frames[0], png), 20);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoOfTheShow,
                         testing::Values(WholeShowCase{"show.mp4", false, "yuv420p", "125875/1796", 33},
                                         WholeShowCase{"show.mkv", true, "gbrp", "", INFINITY}));

TEST_F(RecorderVideo, PlayersHonouringTheColourTagsSeeTheColoursOfTheFrames) {
  // Bars of saturated and mixed colours, 40 pixels wide, so that no 2x2
  // chroma sample straddles two.
  constexpr BmpColour kBars[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                 {0, 255, 255}, {255, 0, 255}, {255, 128, 0}, {64, 128, 192}};
  WriteFile("datas1.dat", MakeBmp(
                              [&](int i) {
                                return i >= 1 && i <= 8 ? kBars[i - 1] : BmpColour{0, 0, 0};
                              },
                              [](int x, int) { return uint8_t(1 + x / 40); }));
  constexpr int kRetrace = 700;  // the bars, stretched downward
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--video", "show.mp4", "--size", "320x240"})).status, 0);
  ASSERT_EQ(
      RunProgram(Recorder({"--seed", "1", "--size", "320x240", "--frames", "f", "--first", "700", "--last", "700"}))
          .status,
      0);
  auto fields = ProbeVideo("show.mp4");
  EXPECT_EQ(fields["color_space"], "bt709");
  EXPECT_EQ(fields["color_primaries"], "bt709");
  EXPECT_EQ(fields["color_transfer"], "bt709");
  EXPECT_EQ(fields["color_range"], "tv");
  const std::string frame = DecodedFrameAs("show.mp4", kRetrace - 1, {fields["color_space"], fields["color_range"]});
  const std::string picture = DecodedFrame("f/000700.png");
  ASSERT_EQ(frame.size(), 320u * 240 * 3);
  ASSERT_EQ(picture.size(), frame.size());
  // Each bar's colour, away from its edges.
  auto mean = [](const std::string& rgb, int bar, int component) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = bar * 40 + 8; x < bar * 40 + 32; ++x, ++n) {
        sum += uint8_t(rgb[(size_t(y) * 320 + x) * 3 + component]);
      }
    }
    return sum / n;
  };
  ASSERT_GT(mean(picture, 0, 0), 200);  // the frame shows the bars
  ASSERT_LT(mean(picture, 0, 1), 50);
  for (int bar = 0; bar < 8; ++bar) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(mean(frame, bar, c), mean(picture, bar, c), 2) << "bar " << bar << " component " << c;
    }
  }
}

TEST_F(RecorderVideo, DefaultIsH264At1600x1200AndTheVgaRate) {
  // A whole show at this size takes a while; Ctrl-C ends it early and what
  // is there must be a playable file of the default kind.
  pid_t recorder = StartProgram(Recorder({"--seed", "1", "--video", "show.mp4"}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto partialSize = [] {
    std::vector<std::string> partial = PartialVideos();
    return partial.size() == 1 ? std::filesystem::file_size(partial[0]) : 0;
  };
  while (partialSize() <= (1 << 20) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(recorder, SIGINT);
  EXPECT_EQ(WaitProgram(recorder), 130);
  EXPECT_FALSE(FileExists("show.mp4"));
  ASSERT_EQ(PartialVideos().size(), 1u);
  const std::string partial = PartialVideos()[0];
  EXPECT_EQ(partial.rfind("show.partial-", 0), 0u) << partial;

  auto fields = ProbeVideo(partial);
  EXPECT_EQ(fields["codec_name"], "h264");
  EXPECT_EQ(fields["pix_fmt"], "yuv420p");
  EXPECT_EQ(fields["width"], "1600");
  EXPECT_EQ(fields["height"], "1200");
  EXPECT_EQ(fields["r_frame_rate"], "125875/1796");
  // Fragmented, without an index of the whole: its frames are counted by reading them.
  const double frames = Number(fields, "nb_read_packets");
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, kShowRetraces);
  EXPECT_NEAR(Number(fields, "duration"), frames * kFrameSeconds, kFrameSeconds / 2);
  ProgramResult decode = RunProgram({"ffmpeg", "-v", "error", "-i", partial, "-f", "null", "-"});
  EXPECT_EQ(decode.status, 0);
  EXPECT_EQ(decode.err, "");
}

TEST_F(RecorderVideo, ShowsProgressOnATerminal) {
  ProgramResult run = RunOnTerminal(Recorder({"--seed", "1", "--video", "show.mkv", "--size", "320x240"}));
  EXPECT_EQ(run.status, 0);
  // Redrawn in place; the last one is the whole show.
  EXPECT_NE(run.out.find("\r["), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] 5644/5644 frames  1:20.5 of 1:20.5  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("x realtime  0:00 left"), std::string::npos) << run.out;
}

TEST_F(RecorderVideo, KeepsTheShowsStatusAndWhatItShowedUntilThen) {
  std::filesystem::remove("datas1.dat");
  ProgramResult run = RunProgram(Recorder({"--seed", "1", "--video", "show.mkv", "--size", "320x240"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "Runtime error 002 at 0000:0A3C.\r\n");
  auto fields = ProbeVideo("show.mkv");
  EXPECT_GT(Number(fields, "nb_read_packets"), 0);
  EXPECT_LT(Number(fields, "nb_read_packets"), kShowRetraces);
}

// --- files that cannot be made leave nothing that looks like a video

struct BadVideoCase {
  std::string file;
  int status;
};

void PrintTo(const BadVideoCase& c, std::ostream* out) { *out << c.file; }

class BadVideo : public RecorderVideo, public testing::WithParamInterface<BadVideoCase> {};

TEST_P(BadVideo, LeavesNoFile) {
  WriteFile("plain", "a file, not a folder");
  ProgramResult run = RunProgram(Recorder({"--video", GetParam().file}));
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().file.substr(0, GetParam().file.rfind('.'))), std::string::npos) << run.err;
  std::filesystem::remove("plain");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3) << "only the pictures";
}

INSTANTIATE_TEST_SUITE_P(Names, BadVideo,
                         testing::Values(BadVideoCase{"show.avi", 64}, BadVideoCase{"show.MP4v", 64},
                                         BadVideoCase{"plain/show.mp4", 73}, BadVideoCase{"no/such/folder.mkv", 73}));

}  // namespace
