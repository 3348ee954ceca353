// The parts of a clip in process: ranges in the show's timeline, resampled output frames, where the picture goes in a
// frame, scaling by whole pixels, a GIF frame's blocks of colours and when they show.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "app/recorder/clip_frames.h"
#include "app/recorder/clip_range.h"
#include "app/recorder/frame_layout.h"
#include "app/recorder/nearest_scaler.h"
#include "app/recorder/record_options.h"
#include "app/recorder/video/gif_blocks.h"
#include "app/recorder/video/gif_timeline.h"

namespace {

constexpr Ticks kFrame = kTicksPerFrame;

// --- ranges, in a show of 5644 retraces with its scenes where they are

ShowTimeline AShow() {
  ShowTimeline show;
  show.lastRetrace = 5644;
  show.complete = true;
  show.scenes = {{1, ShowStep::kTitle},
                 {500, ShowStep::kStretch},
                 {1700, ShowStep::kCycling},
                 {2800, ShowStep::kPulse},
                 {4645, ShowStep::kEndScreen}};
  return show;
}

// A request by its fields, the ones not given left out.
constexpr std::nullopt_t no = std::nullopt;
ClipRequest Request(std::optional<uint64_t> first, std::optional<uint64_t> last, std::optional<uint64_t> fromMs,
                    std::optional<uint64_t> toMs, std::optional<uint64_t> durationMs, std::string scene = "") {
  ClipRequest request;
  request.first = first;
  request.last = last;
  request.fromMs = fromMs;
  request.toMs = toMs;
  request.durationMs = durationMs;
  request.scene = std::move(scene);
  return request;
}

// A request and the clip it must give: its first and last retraces, both included, and whether it
// runs to the show's end.
struct RangeCase {
  const char* what;
  ClipRequest request;
  uint64_t first, last;
  bool reachesEnd;
};

// GoogleTest finds this by its name and argument types and prints the case's description instead
// of its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.what; }

class Ranges : public testing::TestWithParam<RangeCase> {};

// Checks the retraces and then the clip's exact times against them. The start may fall on the
// instant the first frame appears but not on the one it goes, and the end the other way round, so
// a clip that ends exactly at a retrace does not take in the frame that begins there.
TEST_P(Ranges, SelectTheRetracesOnScreenInThem) {
  const RangeCase& c = GetParam();
  std::string error;
  std::optional<Clip> clip = ResolveClip(c.request, AShow(), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->first, c.first);
  EXPECT_EQ(clip->last, c.last);
  EXPECT_EQ(clip->reachesEnd, c.reachesEnd);
  EXPECT_LT(clip->start, clip->end);
  // The frame of retrace r is on screen from retrace r - 1 to r.
  EXPECT_GE(clip->start, (clip->first - 1) * kFrame);
  EXPECT_LT(clip->start, clip->first * kFrame);
  EXPECT_GT(clip->end, (clip->last - 1) * kFrame);
  EXPECT_LE(clip->end, clip->last * kFrame);
}

constexpr uint64_t kSecond = 1000;

// A time falls in the frame on screen at that instant, so 700.86 retraces lie in frame 701, which
// is the last of one clip and the first of another. 20 s is 1401.7 retraces, hence 1402. The
// stretch begins after 499 retraces, and 499 + 700.86 = 1199.86 ends ten seconds of it in frame
// 1200.
INSTANTIATE_TEST_SUITE_P(
    Requests, Ranges,
    testing::Values(
        RangeCase{"retraces", Request(800, 1500, no, no, no), 800, 1500, false},
        RangeCase{"from a retrace on", Request(5000, no, no, no, no), 5000, 5644, true},
        RangeCase{"up to the last retrace", Request(5640, 5644, no, no, no), 5640, 5644, true},
        RangeCase{"past the end", Request(no, 9000, no, no, no), 1, 5644, true},
        // 10 s is 700.86 retraces.
        RangeCase{"from a time on", Request(no, no, 10 * kSecond, no, no), 701, 5644, true},
        RangeCase{"the first ten seconds", Request(no, no, no, no, 10 * kSecond), 1, 701, false},
        RangeCase{"from and to", Request(no, no, 10 * kSecond, 20 * kSecond, no), 701, 1402, false},
        RangeCase{"to past the end", Request(no, no, no, 200 * kSecond, no), 1, 5644, true},
        RangeCase{"a scene", Request(no, no, no, no, no, "stretch"), 500, 1699, false},
        RangeCase{"the last scene", Request(no, no, no, no, no, "end-screen"), 4645, 5644, true},
        RangeCase{"the picture scenes", Request(no, no, no, no, no, "pictures"), 500, 4644, false},
        RangeCase{"ten seconds of a scene", Request(no, no, no, no, 10 * kSecond, "pictures"), 500, 1200, false}));

// A request that must be refused, with a piece of the message that has to explain it.
struct RefusalCase {
  const char* what;
  ClipRequest request;
  const char* message;  // a part of it
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class RangeRefusals : public testing::TestWithParam<RefusalCase> {};

// A refusal can come from either of two stages. CheckClipRequest sees the request alone;
// ResolveClip, which also knows the show, is asked only if the first finds nothing wrong, and must
// then give no clip. Whichever refuses, its message is searched for the expected words.
TEST_P(RangeRefusals, SayWhy) {
  const RefusalCase& c = GetParam();
  std::optional<std::string> inconsistent = CheckClipRequest(c.request);
  std::string error;
  if (!inconsistent) {
    EXPECT_FALSE(ResolveClip(c.request, AShow(), error));
  } else {
    error = *inconsistent;
  }
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The first two cases are wrong only because of this show's length. The others contradict
// themselves or mix options that exclude each other, whatever the show.
INSTANTIATE_TEST_SUITE_P(
    Requests, RangeRefusals,
    testing::Values(RefusalCase{"first past the end", Request(6000, no, no, no, no), "the show ends at retrace 5644 (1:20.529)"},
                    RefusalCase{"from past the end", Request(no, no, 90 * kSecond, no, no), "selects no frame"},
                    RefusalCase{"first after last", Request(10, 5, no, no, no), "--first 10 comes after --last 5"},
                    RefusalCase{"from not before to", Request(no, no, 5000, 5000, no), "is not before --to"},
                    RefusalCase{"no duration", Request(no, no, no, no, 0), "--duration 0"},
                    RefusalCase{"retraces and times", Request(5, no, 1000, no, no), "--first and --last count"},
                    RefusalCase{"retraces and a scene", Request(no, 5, no, no, no, "title"), "--first and --last count"},
                    RefusalCase{"to and duration", Request(no, no, no, 5000, 1000), "not both"},
                    RefusalCase{"a scene and from", Request(no, no, 1000, no, no, "title"), "--duration alone"}));

// Ties the list of names to the help text and to the timeline. The five single scenes must start
// in strictly rising order; "pictures" is left out of that check because it spans several scenes
// and starts where the stretch does. A name that isn't in the list gives no range.
TEST(Ranges, SceneNamesAreTheHelpsAndEachHasItsScene) {
  const std::vector<std::string>& names = SceneNames();
  ASSERT_EQ(names.size(), 6u);
  uint64_t previous = 0;
  for (const std::string& name : names) {
    EXPECT_NE(std::string(kRecordUsage).find(name), std::string::npos) << name;
    auto scene = SceneRetraces(AShow(), name);
    ASSERT_TRUE(scene) << name;
    if (name != "pictures") {
      EXPECT_GT(scene->first, previous) << name << " in the show's order";
      previous = scene->first;
    }
  }
  EXPECT_FALSE(SceneRetraces(AShow(), "wipe"));
}

// --- output frames

// Every output frame shows the retrace on screen at its instant, and the
// outputs come in order, each once.
void ExpectResampled(const Clip& clip, const ClipFrames& frames) {
  const VideoRate rate = frames.Rate();
  int64_t next = 0;
  for (uint64_t r = clip.first - 1; r <= clip.last + 1; ++r) {
    const auto [begin, end] = frames.OutputsOf(r);
    // When outputs are slower than retraces, some retraces have none. Their empty range says
    // nothing about the numbering, so it is not compared with `next`.
    if (begin == end) continue;
    EXPECT_EQ(begin, next) << "retrace " << r;
    for (int64_t k = begin; k < end; ++k) {
      // Output k's instant in ticks, exactly.
      const double t = double(clip.start) + double(k) * rate.denominator * 1000.0 * kTicksPerMillisecond /
                                                 rate.numerator;
      EXPECT_LE(double((r - 1) * kFrame), t) << "output " << k;
      EXPECT_GT(double(r * kFrame), t) << "output " << k;
    }
    next = end;
  }
  EXPECT_EQ(next, frames.Count());
}

// A clip with an output rate and the number of outputs expected; no rate means one output for each
// retrace.
struct RateCase {
  const char* what;
  Clip clip;
  std::optional<VideoRate> rate;
  int64_t count;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.what; }

class OutputFrames : public testing::TestWithParam<RateCase> {};

// With a rate, all outputs are checked against the time they show. Without one, the first retrace
// must be output 0, the last one output count - 1, and the retrace before the clip must get an
// empty range.
TEST_P(OutputFrames, ShowTheFrameOnScreenAtTheirInstant) {
  const RateCase& c = GetParam();
  ClipFrames frames(c.clip, c.rate);
  EXPECT_EQ(frames.Count(), c.count);
  if (c.rate) {
    ExpectResampled(c.clip, frames);
  } else {
    EXPECT_EQ(frames.OutputsOf(c.clip.first), std::make_pair(int64_t(0), int64_t(1)));
    EXPECT_EQ(frames.OutputsOf(c.clip.last), std::make_pair(c.count - 1, c.count));
    EXPECT_EQ(frames.OutputsOf(c.clip.first - 1).first, frames.OutputsOf(c.clip.first - 1).second);
  }
}

// Ten seconds from 0, and from 12.345 s, which is not at a retrace.
constexpr Ticks kTen = 10000 * kTicksPerMillisecond, kOdd = 12345 * kTicksPerMillisecond;
const Clip kTenSeconds = {0, kTen, 1, 701, false};
// Dividing by kFrame and adding 1 gives the retrace whose frame is on screen at that instant:
// 12.345 s is 865.2 retraces, so the clip starts within frame 866.
const Clip kOddTen = {kOdd, kOdd + kTen, kOdd / kFrame + 1, (kOdd + kTen) / kFrame + 1, false};

// At 125875/3592 a second, one output each two retraces, ten seconds hold 350.43 periods and 350
// outputs are expected. The last case is half a retrace long, far less than its one-second period,
// and must still give one output.
INSTANTIATE_TEST_SUITE_P(
    Rates, OutputFrames,
    testing::Values(RateCase{"a frame a retrace", kTenSeconds, std::nullopt, 701},
                    RateCase{"60 a second", kTenSeconds, VideoRate{60, 1}, 600},
                    RateCase{"30 a second off the retraces", kOddTen, VideoRate{30, 1}, 300},
                    RateCase{"every second retrace", kTenSeconds, VideoRate{125875, 3592}, 350},
                    RateCase{"faster than the retraces", kOddTen, VideoRate{144, 1}, 1440},
                    RateCase{"one frame", {0, kFrame / 2, 1, 1, false}, VideoRate{1, 1}, 1}));

// Output k falls 2 * k retraces in, the instant at which frame 2 * k + 1 appears. So odd retraces
// have one output and even ones none: retrace 5 is output 2.
TEST(OutputFrames, EverySecondRetraceIsEverySecondFrame) {
  ClipFrames frames(kTenSeconds, VideoRate{125875, 3592});
  for (uint64_t r = 1; r <= 20; ++r) {
    const auto [begin, end] = frames.OutputsOf(r);
    EXPECT_EQ(end - begin, r % 2) << r;
    if (r % 2) {
      EXPECT_EQ(begin, int64_t(r / 2)) << r;
    }
  }
}

// --- where the picture goes

struct LayoutCase {
  FrameSize frame;
  int x, y, width, height;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.frame.width << "x" << c.frame.height; }

class Layouts : public testing::TestWithParam<LayoutCase> {};

// The side that runs out first sets the scale and the rest is split into margins. In 1280x720 the
// height allows 720 * 4 / 3 = 960 across, leaving 160 on each side; in 640x960 the width allows
// only 480 lines, with 240 above. Fractions are dropped: 640x400 gives 533.3 and a margin of 53.5,
// expected as 533 and 53.
TEST_P(Layouts, CentreTheLargest4By3Picture) {
  const LayoutCase& c = GetParam();
  const FrameLayout layout = LayOutPicture(c.frame);
  EXPECT_EQ(layout.x, c.x);
  EXPECT_EQ(layout.y, c.y);
  EXPECT_EQ(layout.picture.width, c.width);
  EXPECT_EQ(layout.picture.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Layouts,
                         testing::Values(LayoutCase{{1600, 1200}, 0, 0, 1600, 1200},
                                         LayoutCase{{1280, 720}, 160, 0, 960, 720},
                                         LayoutCase{{1920, 1080}, 240, 0, 1440, 1080},
                                         LayoutCase{{640, 960}, 0, 240, 640, 480},
                                         LayoutCase{{640, 400}, 53, 0, 533, 400}));

// --- scaling by whole pixels

Image Lines(int width, int height, int dotsPerPixel) {
  Image image;
  image.width = width;
  image.height = height;
  image.dotsPerPixel = dotsPerPixel;
  image.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels[size_t(y) * width + x] = uint32_t(y << 12 | x);
  }
  return image;
}

// Doubling has one right answer, so each output pixel is compared with the source at half its
// coordinates. For 40 lines to 48 the test doesn't fix which lines repeat.
TEST(NearestScaling, RepeatsWholePixelsAndMakesNoNewColour) {
  const Image source = Lines(64, 40, 1);
  NearestScaler doubled(128, 80);
  std::vector<uint32_t> out(128 * 80);
  doubled.Scale(source, out.data(), 128);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(out[size_t(y) * 128 + x], source.pixels[size_t(y / 2) * 64 + x / 2]);
  }
  // 40 lines to 48: some twice, in order, none left out.
  NearestScaler taller(64, 48);
  std::vector<uint32_t> tall(64 * 48);
  taller.Scale(source, tall.data(), 64);
  std::set<uint32_t> lines;
  uint32_t previous = 0;
  for (int y = 0; y < 48; ++y) {
    // The source line is read back from the first pixel's value, and the rest of the row must then
    // match that same line.
    const uint32_t line = tall[size_t(y) * 64] >> 12;
    EXPECT_GE(line, previous);
    previous = line;
    lines.insert(line);
    for (int x = 0; x < 64; ++x) ASSERT_EQ(tall[size_t(y) * 64 + x], source.pixels[size_t(line) * 64 + x]);
  }
  // The lines came in rising order, so finding 40 different ones means that none was skipped.
  EXPECT_EQ(lines.size(), 40u);
}

// --- a GIF frame's blocks

// Each block of at most 256 colours; together they cover the rectangle once.
void ExpectBlocks(const std::vector<uint32_t>& pixels, int pitch, const PixelRect& rect,
                  const std::vector<PixelRect>& blocks) {
  std::vector<int> covered(pixels.size());
  for (const PixelRect& b : blocks) {
    std::set<uint32_t> colours;
    for (int y = b.y; y < b.y + b.height; ++y) {
      for (int x = b.x; x < b.x + b.width; ++x) {
        colours.insert(pixels[size_t(y) * pitch + x]);
        ++covered[size_t(y) * pitch + x];
      }
    }
    EXPECT_LE(colours.size(), 256u);
  }
  for (int y = 0; y < int(pixels.size()) / pitch; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      ASSERT_EQ(covered[size_t(y) * pitch + x], inside ? 1 : 0) << x << "," << y;
    }
  }
}

// An image given as a function of position, the rectangle to split and the blocks expected, in
// order. The lambdas below capture nothing, so they convert to the plain function pointer.
struct BlocksCase {
  const char* what;
  int width, height;
  uint32_t (*colour)(int x, int y);
  PixelRect rect;
  std::vector<PixelRect> blocks;
};

void PrintTo(const BlocksCase& c, std::ostream* out) { *out << c.what; }

class GifBlocks : public testing::TestWithParam<BlocksCase> {};

// Checks first the rules any split must keep, then the exact blocks, so a failure tells a broken
// split from one that is merely different.
TEST_P(GifBlocks, HoldAtMost256ColoursEach) {
  const BlocksCase& c = GetParam();
  std::vector<uint32_t> pixels(size_t(c.width) * c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) pixels[size_t(y) * c.width + x] = c.colour(x, y);
  }
  const std::vector<PixelRect> blocks = SplitIntoBlocks(pixels.data(), c.width, c.rect);
  ExpectBlocks(pixels, c.width, c.rect, blocks);
  EXPECT_EQ(blocks, c.blocks);
}

// In the row of 600 colours the second line uses values from 1000 up and shares none with the
// first, so each line splits by itself into 256 + 256 + 88. The part of a frame has 8 * 30 = 240
// colours and fits one block, though the whole image has 1600: colours outside the rectangle must
// not count.
INSTANTIATE_TEST_SUITE_P(
    Frames, GifBlocks,
    testing::Values(
        // A palette's 256 colours are one block.
        BlocksCase{"256 colours", 64, 16, [](int x, int y) { return uint32_t((y * 64 + x) % 256 * 0x010101); },
                   {0, 0, 64, 16}, {{0, 0, 64, 16}}},
        // Colour 0 changed halfway down: 257 colours, two bands.
        BlocksCase{"a DAC change halfway",
                   64, 16,
                   [](int x, int y) {
                     // The first 256 values are greys, so the red is a 257th colour. Each half
                     // repeats its indices twice and holds exactly 256 colours, the lower one with
                     // red in place of black.
                     const int index = (y * 64 + x) % 256;
                     return index == 0 && y >= 8 ? 0xFF0000u : uint32_t(index * 0x010101);
                   },
                   {0, 0, 64, 16},
                   {{0, 0, 64, 8}, {0, 8, 64, 8}}},
        // A row of 600 colours in pieces.
        BlocksCase{"600 colours in a row", 600, 2, [](int x, int y) { return uint32_t(x + 1000 * y); },
                   {0, 0, 600, 2}, {{0, 0, 256, 1}, {256, 0, 256, 1}, {512, 0, 88, 1}, {0, 1, 256, 1},
                                    {256, 1, 256, 1}, {512, 1, 88, 1}}},
        // Only the rectangle asked for.
        BlocksCase{"a part of the frame", 40, 40, [](int x, int y) { return uint32_t(x * 40 + y); },
                   {10, 5, 8, 30}, {{10, 5, 8, 30}}}));

// --- when a GIF's blocks show

using Placement = GifTimeline::Placement;

// One frame's time on screen in centiseconds, the number of blocks it is drawn in, and when its
// first block and its whole picture must show; no placement means the frame is left out.
struct GifFrameStep {
  int64_t start, end;
  int blocks;
  std::optional<Placement> placed;
};

// lastEnd is when the GIF must end. It can come after clipEnd, when the last picture needs longer
// than the clip has.
struct TimelineCase {
  const char* what;
  std::vector<GifFrameStep> frames;
  int64_t clipEnd, lastEnd;
};

void PrintTo(const TimelineCase& c, std::ostream* out) { *out << c.what; }

class GifTimes : public testing::TestWithParam<TimelineCase> {};

// One timeline takes the frames in order, since where a frame can go depends on the ones placed
// before it.
TEST_P(GifTimes, PlaceEachBlockForTwoCentisecondsAtLeast) {
  GifTimeline timeline;
  for (size_t i = 0; i < GetParam().frames.size(); ++i) {
    const GifFrameStep& f = GetParam().frames[i];
    EXPECT_EQ(timeline.Place(f.start, f.end, f.blocks), f.placed) << "frame " << i;
  }
  EXPECT_EQ(timeline.End(GetParam().clipEnd), GetParam().lastEnd);
}

// Blocks follow each other 2 cs apart, so n blocks are whole 2 * (n - 1) cs after the first. Three
// blocks due at 10 therefore start at 6. In "no room" the picture whole at 4 stays until 6, so
// three more blocks would be whole at 10, after their frame ended at 9; once they are dropped, the
// next two start at 7 and are whole at 9, on time. The first frame longer than its clip is whole
// at 4 and lasts until 6.
INSTANTIATE_TEST_SUITE_P(
    Frames, GifTimes,
    testing::Values(
        // Every second retrace: each frame at its own start, 2 or 3 cs.
        TimelineCase{"one block each",
                     {{0, 3, 1, Placement{0, 0}},
                      {3, 6, 1, Placement{3, 3}},
                      {6, 9, 1, Placement{6, 6}},
                      {9, 11, 1, Placement{9, 9}}},
                     11,
                     11},
        // The bands are drawn in the time of the frame before.
        TimelineCase{"room before", {{0, 10, 1, Placement{0, 0}}, {10, 20, 3, Placement{6, 10}}}, 20, 20},
        // The frame before keeps 2 cs, so the picture is whole 1 cs late.
        TimelineCase{"room after", {{0, 3, 1, Placement{0, 0}}, {3, 6, 2, Placement{2, 4}}}, 6, 6},
        // Not whole for 2 cs before the next frame: left out, and the next
        // frame is drawn at its time.
        TimelineCase{"no room",
                     {{0, 3, 1, Placement{0, 0}},
                      {3, 6, 2, Placement{2, 4}},
                      {6, 9, 3, std::nullopt},
                      {9, 11, 2, Placement{7, 9}}},
                     11,
                     11},
        // The clip's start: nothing before, the first frame comes late.
        TimelineCase{"first of two blocks", {{0, 3, 2, Placement{0, 2}}, {3, 6, 1, Placement{4, 4}}}, 6, 6},
        TimelineCase{"a first frame longer than the clip", {{0, 2, 3, Placement{0, 4}}}, 2, 6},
        // A frame left out at the clip's end: the one before lasts to it.
        TimelineCase{"the last left out", {{0, 3, 1, Placement{0, 0}}, {3, 5, 2, std::nullopt}}, 5, 5}));

// A long run of frames of two and three blocks every second retrace: each
// whole picture within its own frame's time (but the first's), a new one at
// least every time three blocks and a frame take, and the clip as long as
// the show's part.
TEST(GifTimes, KeepTheShowsTimeThroughFramesOfManyBlocks) {
  // Two retraces in centiseconds, about 2.854, so frames last 2 or 3 cs once rounded.
  const double frameCentiseconds = 2 * 1796.0 / 125875 * 100;
  GifTimeline timeline;
  int64_t lastWhole = 0;
  const int count = 700;
  for (int k = 0; k < count; ++k) {
    // Each time is rounded from the full product and not added up, so rounding errors don't grow,
    // and one frame's end is exactly the next one's start: 0, 3, 6, 9, 11.
    const int64_t start = std::lround(k * frameCentiseconds), end = std::lround((k + 1) * frameCentiseconds);
    // k % 3 / 2 is 0, 0, 1, so the block counts repeat as 2, 2, 3.
    const int blocks = 2 + k % 3 / 2;
    const std::optional<Placement> placed = timeline.Place(start, end, blocks);
    if (!placed) {
      // Frames may be left out, but not for long: at most 3 * 2 + 3 = 9 cs may pass between the
      // last whole picture and the end of a frame left out.
      ASSERT_LE(end - lastWhole, 3 * GifTimeline::kShortestDelay + 3) << "frame " << k;
      continue;
    }
    EXPECT_EQ(placed->whole - placed->firstBlock, GifTimeline::kShortestDelay * (blocks - 1)) << k;
    // The first frame has no time before it to draw in: its two blocks are whole at 2, too late to
    // last 2 cs before its end at 3.
    if (k > 0) {
      EXPECT_GE(placed->whole, start) << k;
      EXPECT_LE(placed->whole + GifTimeline::kShortestDelay, end) << k;
      // The picture before must stay whole for the shortest delay before a new block covers part
      // of it.
      EXPECT_GE(placed->firstBlock, lastWhole + GifTimeline::kShortestDelay) << k;
    }
    lastWhole = placed->whole;
  }
  // Frames left out must not shorten the GIF: 700 frames come to 1997.5 cs, so it ends at 1998.
  EXPECT_EQ(timeline.End(std::lround(count * frameCentiseconds)), std::lround(count * frameCentiseconds));
}

}  // namespace
