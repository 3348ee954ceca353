// Frames kept as colour indices, for a sink that takes them so: made into
// dots, every frame of the show is the frame a sink of dots gets, on a
// period PC (whose frames are drawn a few lines at a time, the DAC written
// between them), and a line whose dots changed is marked with the frame's
// new version; a frame drawn in parts is each line in its own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/devices/bios.h"
#include "machine/frames/frame_sink.h"
#include "machine/scanout/line_drawer.h"
#include "show/run_show.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// Each retrace's picture as a hash of its dots (made from the indices where
// the frame has them), taken again only when the frame's version changes.
class HashingSink : public FrameSink {
 public:
  explicit HashingSink(bool indexLines) : indexLines_(indexLines) {}
  bool TakesIndexLines() const override { return indexLines_; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    ASSERT_NE(frame, nullptr);
    if (frame->version != version_) {
      version_ = frame->version;
      std::vector<uint32_t>& dots = dots_[frames_++ % 2];  // the other holds the frame before
      dots.resize(size_t(frame->width) * size_t(frame->height));
      for (int y = 0; y < frame->height; ++y) {
        uint32_t* line = &dots[size_t(y) * size_t(frame->width)];
        const uint32_t* made = RgbLine(*frame, y, line);
        if (made != line) std::memcpy(line, made, size_t(frame->width) * sizeof *line);
      }
      CheckLineVersions(*frame, dots, retrace);
      hash_ = Hash(dots);
      previousWidth_ = frame->width;
      previousVersions_ = frame->lineVersions;
    }
    hashes.push_back(hash_);
    if (!frame->Indexed()) return;
    ++indexed;
    severalColours += frame->colours.size() > 256;
  }

  std::vector<uint64_t> hashes;
  int indexed = 0, severalColours = 0;

 private:
  // Four lanes of two dots each, so that the multiplications need not wait
  // for each other.
  static uint64_t Hash(const std::vector<uint32_t>& dots) {
    uint64_t h[4] = {dots.size(), 1, 2, 3};
    size_t i = 0;
    for (; i + 8 <= dots.size(); i += 8) {
      for (size_t lane = 0; lane < 4; ++lane) {
        h[lane] = (h[lane] ^ (uint64_t(dots[i + 2 * lane]) << 32 | dots[i + 2 * lane + 1])) * 0x100000001B3ull;
      }
    }
    for (; i < dots.size(); ++i) h[0] = (h[0] ^ dots[i]) * 0x100000001B3ull;
    return h[0] ^ h[1] * 3 ^ h[2] * 5 ^ h[3] * 7;
  }

  // A line whose dots differ from the frame before's has the new version.
  void CheckLineVersions(const Image& frame, const std::vector<uint32_t>& dots, uint64_t retrace) {
    ASSERT_EQ(frame.lineVersions.size(), size_t(frame.height));
    const std::vector<uint32_t>& previous_ = dots_[frames_ % 2];
    if (frames_ < 2 || previousWidth_ != frame.width || previous_.size() != dots.size()) return;
    const size_t width = size_t(frame.width);
    for (int y = 0; y < frame.height; ++y) {
      const uint64_t v = frame.lineVersions[size_t(y)];
      if (std::memcmp(&dots[size_t(y) * width], &previous_[size_t(y) * width], width * sizeof(uint32_t)) != 0) {
        ASSERT_EQ(v, frame.version) << "frame " << retrace << " line " << y << " changed";
      } else if (v != frame.version) {
        ASSERT_EQ(v, previousVersions_[size_t(y)]) << "frame " << retrace << " line " << y;
      }
    }
  }

  bool indexLines_;
  uint64_t version_ = 0, hash_ = 0;
  std::vector<uint32_t> dots_[2];
  uint64_t frames_ = 0;
  int previousWidth_ = 0;
  std::vector<uint64_t> previousVersions_;
};

HashingSink PlayTheShow(const char* pc, bool indexLines) {
  HashingSink sink(indexLines);
  std::string console;
  Machine machine{std::make_unique<ShowState>()};
  MachineOnThread bound{machine};
  MachineConfig config;
  config.pc = FindPcProfile(pc);
  config.sink = &sink;
  config.seed = 1;
  config.console = &console;
  StartMachine(config);
  EXPECT_EQ(EndStatusOf([] { RunShow(); }), 0);
  return sink;
}

class IndexLines : public testing::TestWithParam<const char*> {};

TEST_P(IndexLines, MadeIntoDotsAreTheFramesOfDots) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  const HashingSink dots = PlayTheShow(GetParam(), false);
  const HashingSink indices = PlayTheShow(GetParam(), true);
  EXPECT_EQ(dots.indexed, 0);
  EXPECT_GT(indices.indexed, 4000);  // all but the end screen's
  ASSERT_EQ(indices.hashes.size(), dots.hashes.size());
  for (size_t k = 0; k < dots.hashes.size(); ++k) ASSERT_EQ(indices.hashes[k], dots.hashes[k]) << "retrace " << k + 1;
  EXPECT_GT(indices.severalColours, 0);  // the DAC written mid-frame
}

// One frame drawn in parts, the state changed between them: rows that wrap
// around the memory's end, a DAC entry written, the display blanked, double
// scan. The indices in the colours of each line are its dots.
TEST(IndexLines, EachLineIsInTheColoursItWasDrawnIn) {
  TestMachine machine;
  SetVideoMode(0x13);
  VgaState& vga = CurrentState().vga;
  std::srand(9);
  for (uint8_t& b : vga.graphics) b = uint8_t(std::rand());
  const uint32_t start = (kGraphicsMemorySize - 160) / 4;  // the first row wraps, and others after it
  vga.crtc[kCrtcStartAddressHigh] = uint8_t(start >> 8);
  vga.crtc[kCrtcStartAddressLow] = uint8_t(start);
  LineDrawer dotsDrawer(1), indexDrawer(1);
  indexDrawer.NextFrame(1, true);
  Image dots, indices;
  LineSources dotSources, indexSources;
  auto drawTo = [&](int end) {
    dotsDrawer.DrawTo(vga, dots, end, &dotSources);
    indexDrawer.DrawTo(vga, indices, end, &indexSources);
  };
  drawTo(101);
  vga.dac[vga.graphics[0]] = {63, 0, 9};  // a colour of the first row, which the next rows also show
  drawTo(203);
  vga.paletteAddressSource = false;
  drawTo(250);
  vga.paletteAddressSource = true;
  vga.crtc[kCrtcMaximumScanLine] |= kDoubleScan;
  drawTo(kScanLines);
  ASSERT_TRUE(indices.Indexed());
  ASSERT_FALSE(dots.Indexed());
  EXPECT_EQ(indices.colours.size(), 3u * 256);  // the two tables of colours, and black
  EXPECT_EQ(indices.repeats, dots.repeats);
  std::vector<uint32_t> line(size_t(indices.width));
  for (int y = 0; y < kScanLines; ++y) {
    const uint32_t* made = RgbLine(indices, y, line.data());
    ASSERT_TRUE(std::equal(made, made + indices.width, &dots.pixels[size_t(y) * size_t(dots.width)])) << "line " << y;
  }
  EXPECT_EQ(indexSources.serials[220], kBlankedLine);
}

// A period PC's frames are the harder case: drawn a few lines at a time,
// the DAC written between them (the default PC's frames are drawn whole).
INSTANTIATE_TEST_SUITE_P(Pcs, IndexLines, testing::Values("386sx-16"));

}  // namespace
