// Clips of the show in the formats people share, looked into with ffprobe,
// ffmpeg and giflib.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "media.h"
#include "run_program.h"
#include "support/picture_files.h"

namespace {


class RecorderClip : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteSamplePictures(); }
  ScratchFolder folder_;
};

// The first retrace whose frame is in a frames folder.
int FirstRetraceIn(const std::string& dir) {
  int first = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().stem().string();
    if (name == "end") continue;
    const int retrace = std::stoi(name);
    if (first == 0 || retrace < first) first = retrace;
  }
  return first;
}

// Frames n, n + 1, ... of a frames folder, as rgb24.
std::vector<std::string> FramesFrom(const std::string& dir, int first, int count, size_t frameBytes) {
  const std::string all = RunProgram({"ffmpeg", "-v", "error", "-start_number", std::to_string(first), "-i",
                                      dir + "/%06d.png", "-frames:v", std::to_string(count), "-f", "rawvideo",
                                      "-pix_fmt", "rgb24", "-"})
                              .out;
  std::vector<std::string> frames;
  for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes) frames.push_back(all.substr(at, frameBytes));
  return frames;
}

// --- a ten-second clip of the picture scenes is one command in each format

struct FormatCase {
  std::string file;
  const char* codec;
  const char* pixels;
  int packets;  // 0: not counted (GIF: a packet per block, equal frames merged)
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.file; }

class ClipFormats : public RecorderClip, public testing::WithParamInterface<FormatCase> {};

TEST_P(ClipFormats, TenSecondsOfThePictureScenesIsOneCommand) {
  const FormatCase& c = GetParam();
  ProgramResult run =
      RunProgram(Recorder({"--seed", "1", "--video", c.file, "--scene", "pictures", "--duration", "10", "--scale", "1"}));
  ASSERT_EQ(run.status, 0) << run.err;
  auto fields = ProbeVideo(c.file);
  EXPECT_EQ(fields["codec_name"], c.codec);
  EXPECT_EQ(fields["pix_fmt"], c.pixels);
  EXPECT_EQ(fields["width"], "320");
  EXPECT_EQ(fields["height"], "240");
  if (c.packets) {
    EXPECT_EQ(fields["nb_read_packets"], std::to_string(c.packets));
  }
  // Ten seconds to within a frame, however the container counts time.
  ProgramResult decode = RunProgram({"ffmpeg", "-v", "error", "-i", c.file, "-f", "null", "-"});
  EXPECT_EQ(decode.status, 0) << decode.err;
  ProgramResult length = RunProgram({"ffprobe", "-v", "error", "-show_entries", "packet=pts_time,duration_time",
                                     "-select_streams", "v:0", "-of", "csv=p=0", c.file});
  std::istringstream lines(length.out);
  double end = 0;
  for (std::string line; std::getline(lines, line);) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    end = std::max(end, std::atof(line.c_str()) + std::atof(line.c_str() + comma + 1));
  }
  EXPECT_NEAR(end, 10, kFrameSeconds) << length.out.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipFormats,
                         testing::Values(FormatCase{"clip.mp4", "h264", "yuv420p", 701},
                                         FormatCase{"clip.webm", "vp9", "yuv420p", 701},
                                         FormatCase{"clip.apng", "apng", "rgb24", 701},
                                         FormatCase{"clip.png", "apng", "rgb24", 701},
                                         FormatCase{"clip.gif", "gif", "bgra", 0}));

// --first and --last apply to the video as to the frames.
TEST_F(RecorderClip, ARangeOfRetracesIsTheVideo) {
  ProgramResult run = RunProgram(Recorder(
      {"--seed", "1", "--video", "clip.mkv", "--lossless", "--scale", "1", "--frames", "f", "--first", "800", "--last", "1500"}));
  ASSERT_EQ(run.status, 0) << run.err;
  auto fields = ProbeVideo("clip.mkv");
  EXPECT_EQ(fields["nb_read_packets"], "701");
  for (int retrace : {800, 1500}) {
    char name[32];
    std::snprintf(name, sizeof name, "f/%06d.png", retrace);
    EXPECT_EQ(Psnr(DecodedFrame("clip.mkv", retrace - 800), DecodedFrame(name)), INFINITY) << retrace;
  }
}

// At 60 frames a second: the frame on screen at each instant, the same length.
TEST_F(RecorderClip, AnotherRateShowsTheFrameOnScreenAtEachInstant) {
  ProgramResult run = RunProgram(Recorder({"--seed", "1", "--video", "clip.mkv", "--lossless", "--fps", "60", "--scale",
                                           "1", "--frames", "f", "--from", "20", "--duration", "1"}));
  ASSERT_EQ(run.status, 0) << run.err;
  auto fields = ProbeVideo("clip.mkv");
  EXPECT_EQ(fields["nb_read_packets"], "60");
  EXPECT_EQ(fields["r_frame_rate"], "60/1");
  const int first = FirstRetraceIn("f");
  const std::vector<std::string> retraces = FramesFrom("f", first, 80, 320 * 240 * 3);
  ASSERT_GE(retraces.size(), 71u);
  for (int k : {0, 1, 29, 59}) {
    // Retrace r's frame is on screen from (r - 1) to r retraces.
    const int retrace = int(std::floor((20 + k / 60.0) / kFrameSeconds)) + 1;
    EXPECT_EQ(Psnr(DecodedFrame("clip.mkv", k), retraces[size_t(retrace - first)]), INFINITY) << k;
  }
}

// --- chapters at the scenes

class Chapters : public RecorderClip, public testing::WithParamInterface<std::string> {};

TEST_P(Chapters, StartWhereTheScenesDo) {
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--frames", "s", "--scene", "stretch", "--duration", "0.01"})).status, 0);
  const int stretch = FirstRetraceIn("s");
  ASSERT_GT(stretch, 281);
  ProgramResult run =
      RunProgram(Recorder({"--seed", "1", "--video", GetParam(), "--scale", "1", "--from", "4", "--to", "0:12"}));
  ASSERT_EQ(run.status, 0) << run.err;
  ProgramResult probe = RunProgram({"ffprobe", "-v", "error", "-show_entries", "chapter=start_time,end_time:chapter_tags=title",
                                    "-of", "csv=p=0", GetParam()});
  std::vector<std::string> lines;
  std::istringstream in(probe.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << probe.out;
  // 4 s is in retrace 281's frame, the clip's first.
  const double stretchStart = (stretch - 281) * kFrameSeconds;
  double start = 0, end = 0;
  char title[64] = {};
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "%lf,%lf,%63s", &start, &end, title), 3) << lines[0];
  EXPECT_EQ(start, 0);
  EXPECT_NEAR(end, stretchStart, 0.002);
  EXPECT_STREQ(title, "title");
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lf,%lf,%63s", &start, &end, title), 3) << lines[1];
  EXPECT_NEAR(start, stretchStart, 0.002);
  // Whole frames: up to the one on screen just before 12 s.
  EXPECT_NEAR(end, (std::ceil(12 / kFrameSeconds) - 280) * kFrameSeconds, 0.002);
  EXPECT_STREQ(title, "stretch");
}

INSTANTIATE_TEST_SUITE_P(Containers, Chapters, testing::Values("clip.mp4", "clip.mkv"));

// --- GIF: lossless, at rates browsers honour, without drift

// A picture a player shows: the blocks so far, each over what is there.
struct GifPicture {
  int start = 0, delay = 0;  // centiseconds
  std::string rgb;
};

struct GifFile {
  std::vector<GifPicture> pictures;
  int end = 0;  // centiseconds
};

// Browsers show each block as a picture for its delay.
GifFile ReadGif(const std::string& path) {
  GifFile file;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot read " << path;
    return file;
  }
  const int w = gif->SWidth, h = gif->SHeight;
  std::string canvas(size_t(w) * h * 3, '\0');
  int time = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    EXPECT_TRUE(d.ColorMap) << "each block has its own colours";
    EXPECT_FALSE(d.Interlace);
    if (!map || d.Left + d.Width > w || d.Top + d.Height > h) {
      ADD_FAILURE() << "block " << i;
      break;
    }
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType c = map->Colors[image.RasterBits[size_t(y) * d.Width + x]];
        char* p = &canvas[(size_t(d.Top + y) * w + d.Left + x) * 3];
        p[0] = char(c.Red), p[1] = char(c.Green), p[2] = char(c.Blue);
      }
    }
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    EXPECT_GE(control.DelayTime, 2) << "browsers slow down shorter blocks, block " << i;
    file.pictures.push_back({time, control.DelayTime, canvas});
    time += control.DelayTime;
  }
  file.end = time;
  DGifCloseFile(gif, &error);
  return file;
}

// Whether each pixel of `mixed` is that of `before` or of `after`.
bool MixOf(const std::string& mixed, const std::string& before, const std::string& after) {
  for (size_t i = 0; i + 2 < mixed.size(); i += 3) {
    if (mixed.compare(i, 3, before, i, 3) != 0 && mixed.compare(i, 3, after, i, 3) != 0) return false;
  }
  return true;
}

// The colours of an rgb24 picture.
std::set<uint32_t> Colours(const std::string& rgb) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    colours.insert(uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 | uint8_t(rgb[i + 2]));
  }
  return colours;
}

TEST_F(RecorderClip, EachGifFrameIsTheRecordersFrameOnScreenAtItsInstant) {
  // A picture of all 256 colours, each in every part of the screen: when the
  // pulse scene changes colour 0 while a frame is drawn, that frame has 257,
  // as many do a second into the scene.
  WriteFile("datas3.dat", MakeBmp(
                              [](int i) {
                                return BmpColour{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
                              },
                              [](int x, int y) { return uint8_t(x + y); }));
  ProgramResult run = RunProgram(Recorder(
      {"--seed", "1", "--video", "clip.gif", "--frames", "f", "--scale", "1", "--from", "43.2", "--duration", "1"}));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--frames", "n", "--from", "43.2", "--duration", "1"})).status, 0);
  const GifFile gif = ReadGif("clip.gif");
  const int first = FirstRetraceIn("f");
  const std::vector<std::string> frames = FramesFrom("f", first, 72, 320 * 240 * 3);
  const std::vector<std::string> native = FramesFrom("n", first, 72, 640 * 400 * 3);
  ASSERT_EQ(frames.size(), 71u);  // one second: 70.09 retraces
  ASSERT_EQ(native.size(), frames.size());
  // Every second retrace, each starting at its own time rounded to the
  // centisecond, so that the delays alternate and the clip keeps time.
  const int count = 35;
  std::vector<int> instants;
  for (int k = 0; k <= count; ++k) instants.push_back(int(std::lround(k * 2 * kFrameSeconds * 100)));
  ASSERT_EQ(gif.end, instants[count]);
  // The output frame on screen at centisecond t.
  auto onScreen = [&](int t) {
    return int(std::upper_bound(instants.begin(), instants.end(), t) - instants.begin()) - 1;
  };
  auto manyColours = [&](int k) { return Colours(frames[2 * size_t(k)]).size() > 256; };

  // Each picture is the frame on screen at its start, or one of more than
  // 256 colours being drawn: for 2 cs, each pixel from the picture before
  // it (none before the first) or the whole one after.
  int drawn = 0, whole = 0;
  for (size_t i = 0; i < gif.pictures.size(); ++i) {
    const GifPicture& p = gif.pictures[i];
    if (p.rgb == frames[2 * size_t(onScreen(p.start))]) {
      ++whole;
      continue;
    }
    ++drawn;
    EXPECT_EQ(p.delay, 2) << "picture " << i << " at " << p.start << " cs";
    size_t next = i + 1;
    while (next < gif.pictures.size() &&
           gif.pictures[next].rgb != frames[2 * size_t(onScreen(gif.pictures[next].start))]) {
      ++next;
    }
    ASSERT_LT(next, gif.pictures.size()) << "picture " << i << " at " << p.start << " cs: not a frame, nor drawn";
    EXPECT_TRUE(manyColours(onScreen(gif.pictures[next].start))) << "picture " << i;
    const std::string before = i > 0 ? gif.pictures[i - 1].rgb : std::string(p.rgb.size(), '\0');
    EXPECT_TRUE(MixOf(p.rgb, before, gif.pictures[next].rgb)) << "picture " << i;
  }
  EXPECT_GT(drawn, 0) << "a frame of more than 256 colours in several blocks";
  EXPECT_GE(whole, count / 2);

  size_t shown = 0;
  for (int k = 0; k < count; ++k) {
    while (shown + 1 < gif.pictures.size() && gif.pictures[shown + 1].start <= instants[k]) ++shown;
    // A frame of one block shows at its instant; one of more, drawn in the
    // time of the frames around it, may not.
    if (!manyColours(k)) {
      EXPECT_TRUE(gif.pictures[shown].rgb == frames[2 * size_t(k)]) << "output " << k << ", retrace " << first + 2 * k;
    }
    // Whole pixels: no colour that the frame itself does not have.
    const size_t at = 2 * size_t(onScreen(gif.pictures[shown].start));
    if (gif.pictures[shown].rgb != frames[at]) continue;  // being drawn, as above
    const std::set<uint32_t> own = Colours(native[at]);
    for (uint32_t colour : Colours(gif.pictures[shown].rgb)) {
      ASSERT_TRUE(own.count(colour)) << "output " << k << ": colour " << std::hex << colour;
    }
  }
}

}  // namespace
