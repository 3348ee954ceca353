// The frame on the screen: the machine's frame itself, not a copy, and what
// changed told by the serial of each line, from the machine's line versions.
#include "app/viewer/shown_frame.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 4, kHeight = 6;

// Lines of one colour each, of `version`, each line of the version in `lines`.
Image Frame(std::vector<uint32_t> colours, uint64_t version, std::vector<uint64_t> lines = {}) {
  Image image{kWidth, kHeight, 1, {}, {}, version, std::move(lines)};
  for (uint32_t c : colours) image.pixels.insert(image.pixels.end(), kWidth, c);
  return image;
}

struct Step {
  const char* what;
  Image frame;
  bool changed;
  std::vector<int> changedLines;  // since the step before
};

TEST(ShownFrame, TellsWhichLinesChangedByTheirVersions) {
  const Step steps[] = {
      {"the first frame: every line", Frame({1, 1, 2, 2, 3, 3}, 5, {5, 5, 5, 5, 5, 5}), true, {0, 1, 2, 3, 4, 5}},
      {"the same version: not looked at", Frame({6, 6, 6, 6, 6, 6}, 5, {}), false, {}},
      {"a pair changed: both its lines", Frame({1, 1, 7, 7, 3, 3}, 6, {5, 5, 6, 6, 5, 5}), true, {2, 3}},
      {"a frame skipped: the lines of both", Frame({1, 4, 7, 7, 9, 3}, 8, {5, 7, 6, 6, 8, 5}), true, {1, 4}},
      {"another version, no line newer", Frame({1, 4, 7, 7, 9, 3}, 9, {5, 7, 6, 6, 8, 5}), false, {}},
      {"no line versions: every line", Frame({1, 4, 7, 7, 9, 3}, 10), true, {0, 1, 2, 3, 4, 5}},
      {"no version: every line", Frame({1, 4, 7, 7, 9, 3}, 0, {0, 0, 0, 0, 0, 0}), true, {0, 1, 2, 3, 4, 5}},
      {"another size: every line", Image{2, 1, 1, {5, 5}, {}, 12, {12}}, true, {0}},
  };
  ShownFrame shown;
  EXPECT_TRUE(shown.Picture().pixels.empty());
  uint64_t serial = shown.Serial();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(shown.Take(step.frame), step.changed);
    EXPECT_EQ(&shown.Picture(), &step.frame);  // the frame itself
    ASSERT_EQ(shown.LineSerials().size(), size_t(step.frame.height));
    std::vector<int> changed;
    for (int y = 0; y < step.frame.height; ++y) {
      if (shown.LineSerials()[size_t(y)] > serial) changed.push_back(y);
    }
    EXPECT_EQ(changed, step.changedLines);
    EXPECT_EQ(shown.Serial() > serial, step.changed);
    serial = shown.Serial();
  }
}

}  // namespace
