// Frames kept as colour indices, for a sink that takes them so: made into
// dots, every frame of the show is the frame a sink of dots gets, on the
// default PC and on period PCs (whose frames are drawn a few lines at a
// time, the DAC written between them), and a line whose dots changed is
// marked with the frame's new version.
#include <gtest/gtest.h>

#include <algorithm>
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

// A frame's dots, made from its indices where it has them.
std::vector<uint32_t> Dots(const Image& frame) {
  std::vector<uint32_t> dots(size_t(frame.width) * size_t(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* line = &dots[size_t(y) * size_t(frame.width)];
    const uint32_t* made = RgbLine(frame, y, line);
    if (made != line) std::copy_n(made, frame.width, line);
  }
  return dots;
}

uint64_t Hash(const std::vector<uint32_t>& dots, int width) {
  // Four lanes, so that the multiplications need not wait for each other.
  uint64_t h[4] = {uint64_t(width), 1, 2, 3};
  size_t i = 0;
  for (; i + 4 <= dots.size(); i += 4) {
    for (int lane = 0; lane < 4; ++lane) h[lane] = (h[lane] ^ dots[i + size_t(lane)]) * 0x100000001B3ull;
  }
  for (; i < dots.size(); ++i) h[0] = (h[0] ^ dots[i]) * 0x100000001B3ull;
  return h[0] ^ h[1] * 3 ^ h[2] * 5 ^ h[3] * 7;
}

// Each retrace's picture, as a hash of its dots, hashed again only when the
// frame's version changes.
class HashingSink : public FrameSink {
 public:
  explicit HashingSink(bool indexLines) : indexLines_(indexLines) {}
  bool TakesIndexLines() const override { return indexLines_; }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    ASSERT_NE(frame, nullptr);
    if (frame->version != version_) {
      version_ = frame->version;
      std::vector<uint32_t> dots = Dots(*frame);
      CheckLineVersions(*frame, dots, retrace);
      hash_ = Hash(dots, frame->width);
      previous_ = std::move(dots);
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
  // A line whose dots differ from the frame before's has the new version.
  void CheckLineVersions(const Image& frame, const std::vector<uint32_t>& dots, uint64_t retrace) {
    ASSERT_EQ(frame.lineVersions.size(), size_t(frame.height));
    if (previousWidth_ != frame.width || previous_.size() != dots.size()) return;
    for (int y = 0; y < frame.height; ++y) {
      const size_t at = size_t(y) * size_t(frame.width);
      const bool same = std::equal(&dots[at], &dots[at] + frame.width, &previous_[at]);
      const uint64_t v = frame.lineVersions[size_t(y)];
      if (!same) {
        ASSERT_EQ(v, frame.version) << "frame " << retrace << " line " << y << " changed";
      } else if (v != frame.version) {
        ASSERT_EQ(v, previousVersions_[size_t(y)]) << "frame " << retrace << " line " << y;
      }
    }
  }

  bool indexLines_;
  uint64_t version_ = 0, hash_ = 0;
  std::vector<uint32_t> previous_;
  int previousWidth_ = 0;
  std::vector<uint64_t> previousVersions_;
};

HashingSink PlayShow(const char* pc, bool indexLines) {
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
  const HashingSink dots = PlayShow(GetParam(), false);
  const HashingSink indices = PlayShow(GetParam(), true);
  EXPECT_EQ(dots.indexed, 0);
  EXPECT_GT(indices.indexed, 4000);  // all but the end screen's
  ASSERT_EQ(indices.hashes.size(), dots.hashes.size());
  for (size_t k = 0; k < dots.hashes.size(); ++k) ASSERT_EQ(indices.hashes[k], dots.hashes[k]) << "retrace " << k + 1;
  if (std::string(GetParam()) != "instant") {
    EXPECT_GT(indices.severalColours, 0);  // the DAC written mid-frame
  }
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
  EXPECT_TRUE(Dots(indices) == dots.pixels);
  EXPECT_EQ(indexSources.serials[220], kBlankedLine);
}

INSTANTIATE_TEST_SUITE_P(Pcs, IndexLines, testing::Values("instant", "386sx-16"));

}  // namespace
