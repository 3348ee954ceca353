// make-pictures --from: images of one's own into the show's picture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

bool Same(Rgb a, RgbaPixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
Rgb ColourAt(const Picture& p, int x, int y) { return p.palette[p.At(x, y)]; }

double MeanStep(const Picture& p) {
  double sum = 0;
  int pairs = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (x + 1 < kW) sum += std::abs(p.At(x, y) - p.At(x + 1, y)), ++pairs;
      if (y + 1 < kH) sum += std::abs(p.At(x, y) - p.At(x, y + 1)), ++pairs;
    }
  return sum / pairs;
}

uint32_t Noise(int x, int y) {
  uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ h >> 12;
}

// A landscape as a camera might see it: a sky graded from deep blue to
// orange, a soft sun, and hills of noisy greens and browns.
TestImage Photo() {
  TestImage image = NewTestImage(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double ridge = 300 + 25 * std::sin(x / 60.0) + 10 * std::sin(x / 17.0);
      const int grain = int(Noise(x, y) % 17) - 8;
      auto channel = [grain](double v) { return uint8_t(std::clamp(int(v) + grain, 0, 255)); };
      if (y < ridge) {
        const double t = y / ridge, sun = std::exp(-std::hypot(x - 450, y - 200) / 50);
        image.At(x, y) = {channel(20 + 220 * t + 35 * sun), channel(30 + 120 * t + 100 * sun),
                          channel(90 - 10 * t + 60 * sun), 255};
      } else {
        const double depth = (y - ridge) / 180, field = 0.5 + 0.5 * std::sin(x / 40.0 + y / 25.0);
        image.At(x, y) = {channel(60 + 60 * field - 30 * depth), channel(90 + 50 * field - 40 * depth),
                          channel(30 + 20 * field), 255};
      }
    }
  return image;
}

ToolResult Convert(const fs::path& dir, std::vector<std::string> args) {
  fs::create_directory(dir / "out");
  args.push_back("out");
  return RunTool(args, dir);
}

// 256 colours that are not multiples of 4, in blocks of 20 x 13 pixels.
TestImage ManyColours(int colours) {
  TestImage image = NewTestImage(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int k = (x / 20 + y / 13 * 16) % colours;
      image.At(x, y) = {uint8_t(k * 37 + 11), uint8_t(k * 91 + 5), uint8_t(k * 53 + 201), 255};
    }
  return image;
}

void WriteOneFrameGif(const fs::path& path, const TestImage& image) { WriteGif(path, {image}); }

struct RoundTripCase {
  const char* name;
  void (*write)(const fs::path&, const TestImage&);
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Every pixel keeps its colour: exactly in the file, and on the screen within
// the DAC's 6 bits. The pulse picture has one colour fewer (entry 255 is the
// scene's).
TEST_P(RoundTrip, KeepsEveryPixelsColour) {
  const fs::path dir = TestDir();
  const TestImage full = ManyColours(256);
  // Its most common dark colour, which pulses, covers the top rows: enough
  // of the picture that no note is needed.
  TestImage pulse = ManyColours(255);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < kW; ++x) pulse.At(x, y) = pulse.At(0, 0);
  GetParam().write(dir / "full", full);
  GetParam().write(dir / "pulse", pulse);
  const ToolResult result = Convert(dir, {"--from", "full", "full", "pulse"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  for (int n = 1; n <= 3; ++n) {
    const TestImage& source = n == 3 ? pulse : full;
    const fs::path file = dir / "out" / ("datas" + std::to_string(n) + ".dat");
    const Picture picture = ReadPictureFile(file);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_TRUE(Same(ColourAt(picture, x, y), source.pixels[y * kW + x])) << file << " at " << x << "," << y;

    const ToolResult shown = RunTool({"--to-png", file.string(), "shown.png"}, dir);
    ASSERT_EQ(shown.status, 0) << shown.err;
    int width, height;
    const std::vector<uint8_t> rgb = ReadPngRgb(dir / "shown.png", width, height);
    ASSERT_EQ(width * height, kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
      const RgbaPixel s = source.pixels[i];
      const uint8_t want[] = {s.r, s.g, s.b};
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(rgb[3 * i + c], std::lround(Dac(want[c]) * 255.0 / 63)) << file << " pixel " << i << " channel " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(RoundTripCase{"png", WritePng}, RoundTripCase{"gif", WriteOneFrameGif}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same quantized photo in the stretch scene's file (palette in the
// quantizer's order) and in the cycling scene's: the same colours, with far
// smaller index steps between neighbours.
TEST(FromImages, CyclingOrderLowersTheMeanIndexStep) {
  const fs::path dir = TestDir();
  WritePng(dir / "photo.png", Photo());
  const ToolResult result = Convert(dir, {"--from", "photo.png", "photo.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Picture unordered = ReadPictureFile(dir / "out/datas1.dat"), ordered = ReadPictureFile(dir / "out/datas2.dat");
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_TRUE(Same(ColourAt(ordered, x, y), ColourAt(unordered, x, y))) << x << "," << y;
  const double before = MeanStep(unordered), after = MeanStep(ordered);
  EXPECT_LT(after, before / 3) << result.out;
  char expected[64];
  std::snprintf(expected, sizeof expected, "pixels %.1f (", after);
  EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
}

// Entry 0 of the pulse picture: the colour asked for, or the most common dark
// one; the share that the summary gives is that of index 0. Index 255 stays unused.
TEST(FromImages, PulseColourIsEntry0) {
  const fs::path dir = TestDir();
  TestImage image = Photo();
  const RgbaPixel night{12, 34, 56, 255}, field{30, 60, 20, 255};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (y < 192) image.At(x, y) = night;              // 40 % of the rows
      if (y >= 384 && x < 320) image.At(x, y) = field;  // 10 % of the picture
    }
  WritePng(dir / "photo.png", image);
  struct Case {
    std::vector<std::string> option;
    RgbaPixel colour;
    int tolerance;  // the quantizer may move a colour that was not asked for a little
    double share;
  };
  for (const Case& c : {Case{{}, night, 3, 40}, Case{{"--pulse-colour", "1E3c14"}, field, 0, 10}}) {
    std::vector<std::string> args = c.option;
    for (const char* a : {"--from", "photo.png", "photo.png", "photo.png"}) args.push_back(a);
    const ToolResult result = Convert(dir, args);
    ASSERT_EQ(result.status, 0) << result.err;
    const Picture picture = ReadPictureFile(dir / "out/datas3.dat");
    const Rgb zero = picture.palette[0];
    EXPECT_LE(std::max({std::abs(zero.r - c.colour.r), std::abs(zero.g - c.colour.g), std::abs(zero.b - c.colour.b)}),
              c.tolerance)
        << result.out;
    const auto zeros = std::count(picture.pixels.begin(), picture.pixels.end(), 0);
    EXPECT_NEAR(zeros * 100.0 / (kW * kH), c.share, 1.5);
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 255), 0);
    char summary[64];
    std::snprintf(summary, sizeof summary, "covers %.1f%% of the picture", zeros * 100.0 / (kW * kH));
    EXPECT_NE(result.out.find(summary), std::string::npos) << result.out;
  }
}

// A photograph without a colour of its own large enough: the most common hue
// band pulses, all of it in one colour, and the summary says which band.
TEST(FromImages, APhotographPulsesInItsMostCommonHueBand) {
  const fs::path dir = TestDir();
  WritePng(dir / "photo.png", Photo());
  const ToolResult result = Convert(dir, {"--from", "photo.png", "photo.png", "photo.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Picture picture = ReadPictureFile(dir / "out/datas3.dat");
  const double share = std::count(picture.pixels.begin(), picture.pixels.end(), 0) * 100.0 / (kW * kH);
  EXPECT_GT(share, 20) << result.out;
  EXPECT_NE(result.out.find("the mean of the picture's most common hue band ("), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find("covers only"), std::string::npos) << "no note that it barely pulses: " << result.err;
  // The hills' greens and browns are the band: colour 0 is theirs.
  const Rgb zero = picture.palette[0];
  EXPECT_GT(zero.g, zero.b) << result.out;
}

// An 800x300 image, twice as wide as the 4:3 screen: red, green over its
// middle half, blue.
TEST(FromImages, FitsTheFourByThreeScreen) {
  const fs::path dir = TestDir();
  TestImage image = NewTestImage(800, 300);
  const RgbaPixel red{250, 10, 10, 255}, green{10, 250, 10, 255}, blue{10, 10, 250, 255}, black{0, 0, 0, 255};
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 800; ++x) image.At(x, y) = x < 200 ? red : x < 600 ? green : blue;
  WritePng(dir / "wide.png", image);
  struct Probe {
    int x, y;
    RgbaPixel colour;
  };
  struct Case {
    const char* fit;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Cover: the middle half fills the screen.
      {"cover", {{0, 0, green}, {319, 199, green}, {160, 100, green}}},
      // Contain: the whole image, 320 wide and so 100 rows high, between black bars.
      {"contain",
       {{0, 0, black},
        {0, 49, black},
        {0, 50, red},
        {79, 149, red},
        {80, 100, green},
        {239, 100, green},
        {240, 100, blue},
        {319, 149, blue},
        {319, 150, black},
        {319, 199, black}}},
      // Stretch: all of it, whatever its shape.
      {"stretch", {{0, 0, red}, {79, 199, red}, {80, 0, green}, {239, 199, green}, {240, 0, blue}}},
  };
  for (const Case& c : cases) {
    const ToolResult result = Convert(dir, {"--fit", c.fit, "--from", "wide.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    const Picture picture = ReadPictureFile(dir / "out/datas1.dat");
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Same(ColourAt(picture, p.x, p.y), p.colour)) << c.fit << " at " << p.x << "," << p.y;
    if (std::string(c.fit) == "contain") {
      EXPECT_EQ(picture.At(0, 0), 0) << "the bars are colour 0";
    }
  }
}

// Images that are converted all the same, with a note on standard error.
TEST(FromImages, NotesWhatItDid) {
  const fs::path dir = TestDir();
  const RgbaPixel red{200, 0, 0, 255}, blue{0, 0, 200, 255}, green{0, 200, 0, 255}, clear{0, 0, 0, 0};
  TestImage first = NewTestImage(kW, kH), second = NewTestImage(kW, kH);
  std::fill(first.pixels.begin(), first.pixels.end(), red);
  std::fill(second.pixels.begin(), second.pixels.end(), blue);
  WriteGif(dir / "animated.gif", {first, second});
  TestImage halfClear = NewTestImage(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) halfClear.At(x, y) = x < kW / 2 ? green : clear;
  WritePng(dir / "clear.png", halfClear);
  TestImage small = NewTestImage(160, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) small.At(x, y) = x < 80 ? green : blue;
  WritePng(dir / "small.png", small);

  struct Case {
    std::vector<std::string> args;
    const char* file;
    const char* note;
    std::function<void(const Picture&)> check;
  };
  const Case cases[] = {
      {{"--from", "animated.gif"},
       "datas1.dat",
       "animated.gif is animated: its first frame is taken",
       [&](const Picture& p) { EXPECT_TRUE(Same(ColourAt(p, 100, 100), red)); }},
      {{"--from", "clear.png"},
       "datas1.dat",
       "clear.png has see-through parts: put on colour 0, #000000",
       [&](const Picture& p) {
         EXPECT_TRUE(Same(ColourAt(p, 0, 0), green));
         EXPECT_EQ(p.At(kW - 1, 0), 0);
         EXPECT_TRUE(Same(p.palette[0], Rgb{0, 0, 0}));
       }},
      {{"--pulse-colour", "102030", "--from", "clear.png", "clear.png", "clear.png"},
       "datas3.dat",
       "clear.png has see-through parts: put on colour 0, #102030",
       [&](const Picture& p) {
         EXPECT_EQ(p.At(kW - 1, 0), 0);
         EXPECT_TRUE(Same(p.palette[0], Rgb{0x10, 0x20, 0x30}));
       }},
      {{"--from", "small.png"},
       "datas1.dat",
       "small.png (160x120) is smaller than the screen: scaled up",
       [&](const Picture& p) {
         EXPECT_TRUE(Same(ColourAt(p, 159, 199), green));
         EXPECT_TRUE(Same(ColourAt(p, 160, 0), blue));
       }},
  };
  for (const Case& c : cases) {
    const ToolResult result = Convert(dir, c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(std::string("make-pictures: note: ") + c.note + "\n"), std::string::npos) << result.err;
    c.check(ReadPictureFile(dir / "out" / c.file));
  }
}

// A JPEG comes through close to its colours.
TEST(FromImages, ReadsJpeg) {
  const fs::path dir = TestDir();
  const TestImage photo = Photo();
  WriteJpeg(dir / "photo.jpg", photo);
  const ToolResult result = Convert(dir, {"--fit", "stretch", "--from", "photo.jpg"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Picture picture = ReadPictureFile(dir / "out/datas1.dat");
  // Each screen pixel covers 2 x 2.4 photo pixels; compare with one of them.
  double error = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb c = ColourAt(picture, x, y);
      const RgbaPixel p = photo.pixels[size_t(y * 12 / 5 + 1) * 640 + 2 * x];
      error += std::abs(c.r - p.r) + std::abs(c.g - p.g) + std::abs(c.b - p.b);
    }
  EXPECT_LT(error / (kW * kH * 3), 8);
}

}  // namespace
