#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawings/pictures.h"
#include "picture/bmp_writer.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// Runs the tool into a fresh directory, which it returns.
fs::path RunIntoNewDir() {
  const fs::path dir = TestDir();
  fs::path out = dir / "out";
  fs::create_directory(out);
  const ToolResult result = RunTool({out.string()}, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  return out;
}

// Runs the tool into a fresh directory and returns its three files, in order.
std::vector<std::vector<uint8_t>> MakeFiles() {
  const fs::path out = RunIntoNewDir();
  std::vector<std::vector<uint8_t>> files;
  for (const PictureFile& file : kBuiltInPictures) files.push_back(ReadBytes(out / file.name));
  return files;
}

std::vector<uint8_t> Pixels(const std::vector<uint8_t>& file) { return {file.begin() + kBmpPixelOffset, file.end()}; }

TEST(MakePictures, WritesThreeDifferentFilesAndNothingElse) {
  const fs::path out = RunIntoNewDir();
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().filename().string());
  ASSERT_EQ(names, (std::set<std::string>{"datas1.dat", "datas2.dat", "datas3.dat"}));
  const std::vector<uint8_t> files[] = {ReadBytes(out / "datas1.dat"), ReadBytes(out / "datas2.dat"),
                                        ReadBytes(out / "datas3.dat")};
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[0], files[2]);
  EXPECT_NE(files[1], files[2]);
}

TEST(MakePictures, FilesHaveBmpHeaders) {
  for (const std::vector<uint8_t>& f : MakeFiles()) {
    ASSERT_EQ(f.size(), 65078u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Le32(f, 2), 65078u);
    EXPECT_EQ(Le32(f, 6), 0u);
    EXPECT_EQ(Le32(f, 10), 1078u);
    EXPECT_EQ(Le32(f, 14), 40u);
    EXPECT_EQ(Le32(f, 18), 320u);
    EXPECT_EQ(Le32(f, 22), 200u);
    EXPECT_EQ(Le16(f, 26), 1u);
    EXPECT_EQ(Le16(f, 28), 8u);
    EXPECT_EQ(Le32(f, 30), 0u);
    EXPECT_EQ(Le32(f, 34), 64000u);
    EXPECT_EQ(Le32(f, 38), 2835u);
    EXPECT_EQ(Le32(f, 42), 2835u);
    EXPECT_EQ(Le32(f, 46), 256u);
    EXPECT_EQ(Le32(f, 50), 0u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(f[54 + 4 * i + 3], 0) << "colour " << i;
  }
}

// The files hold the pictures in order, colours as B,G,R and the bottom row first.
TEST(MakePictures, FilesHoldThePicturesBottomUp) {
  const auto files = MakeFiles();
  for (size_t n = 0; n < kBuiltInPictures.size(); ++n) {
    const Picture picture = kBuiltInPictures[n].make();
    const std::vector<uint8_t>& f = files[n];
    ASSERT_EQ(f.size(), kBmpFileSize);
    // A picture whose top and bottom rows matched could not show a flip.
    ASSERT_FALSE(std::equal(picture.pixels.begin(), picture.pixels.begin() + kW, picture.pixels.end() - kW));
    for (int i = 0; i < 256; ++i) {
      const Rgb c = picture.palette[i];
      EXPECT_EQ((std::vector<int>{f[54 + 4 * i], f[55 + 4 * i], f[56 + 4 * i]}), (std::vector<int>{c.b, c.g, c.r}))
          << kBuiltInPictures[n].name << " colour " << i;
    }
    for (int y = 0; y < kH; ++y)
      ASSERT_TRUE(std::equal(picture.pixels.begin() + y * kW, picture.pixels.begin() + (y + 1) * kW,
                             f.begin() + kBmpPixelOffset + (kH - 1 - y) * kW))
          << kBuiltInPictures[n].name << " row " << y;
  }
}

// Rotating the palette only moves colour smoothly if neighbouring pixels hold
// neighbouring indices, over the whole cycle, and the palette has no seam.
TEST(MakePictures, PinwheelIsMadeOfSmoothRunsOverAllIndices) {
  const std::vector<uint8_t> f = MakeFiles()[1];
  ASSERT_EQ(f.size(), kBmpFileSize);
  const std::vector<uint8_t> pixels = Pixels(f);
  auto near = [](int a, int b) { return static_cast<uint8_t>(a - b + 4) <= 8; };
  int pairs = 0, smooth = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int here = pixels[y * kW + x];
      if (x + 1 < kW) ++pairs, smooth += near(here, pixels[y * kW + x + 1]);
      if (y + 1 < kH) ++pairs, smooth += near(here, pixels[(y + 1) * kW + x]);
    }
  EXPECT_GT(smooth, pairs * 9 / 10);
  EXPECT_GE(std::set<uint8_t>(pixels.begin(), pixels.end()).size(), 200u);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(std::abs(f[54 + 4 * i + c] - f[54 + 4 * ((i + 1) % 256) + c]), 12) << "colour " << i;
}

// The scene pulses index 0 and draws its words in index 255.
TEST(MakePictures, PulsePictureHasLargeIndex0AreaAndNoIndex255) {
  const std::vector<uint8_t> f = MakeFiles()[2];
  ASSERT_EQ(f.size(), kBmpFileSize);
  const std::vector<uint8_t> pixels = Pixels(f);
  const auto zeros = std::count(pixels.begin(), pixels.end(), 0);
  EXPECT_GT(zeros, kW * kH / 4);
  EXPECT_GT(kW * kH - zeros, kW * kH / 4);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 255), 0);
}

TEST(MakePictures, ExitStatuses) {
  const fs::path dir = TestDir();
  auto oneLine = [](const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; };

  ToolResult result = RunTool({}, dir);
  EXPECT_EQ(result.status, 64);
  EXPECT_TRUE(oneLine(result.err)) << result.err;
  EXPECT_EQ(RunTool({dir.string(), dir.string()}, dir).status, 64);

  const fs::path file = dir / "plain-file";
  std::ofstream(file) << "not a directory";
  result = RunTool({(file / "out").string()}, dir);
  EXPECT_EQ(result.status, 73);
  EXPECT_TRUE(oneLine(result.err)) << result.err;
  EXPECT_NE(result.err.find("datas1.dat"), std::string::npos) << result.err;
  EXPECT_EQ(ReadText(file), "not a directory");
}

// Colour 0 is one that the picture shows: the wipe after the stretch scene
// blanks the screen in the first picture's, and the hold shows the others'.
// The first picture's is the colour of the top of its sky.
TEST(MakePictures, ColourZeroIsAColourOfThePicture) {
  for (const PictureFile& file : kBuiltInPictures) {
    const Picture picture = file.make();
    auto isZero = [&](uint8_t index) {
      const Rgb a = picture.palette[index], b = picture.palette[0];
      return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    EXPECT_TRUE(std::any_of(picture.pixels.begin(), picture.pixels.end(), isZero)) << file.name;
  }
  const Picture city = kBuiltInPictures[0].make();
  std::map<uint8_t, int> topRow;
  for (int x = 0; x < kW; ++x) ++topRow[city.At(x, 0)];
  const auto sky = std::max_element(topRow.begin(), topRow.end(), [](auto& a, auto& b) { return a.second < b.second; });
  const Rgb zero = city.palette[0], top = city.palette[sky->first];
  EXPECT_EQ((std::vector<int>{zero.r, zero.g, zero.b}), (std::vector<int>{top.r, top.g, top.b}));
}

}  // namespace
