// The frame on the screen, kept line by line: what changed is told by the
// serial of each line, whatever the machine marked as repeated.
#include "app/viewer/shown_frame.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 4, kHeight = 6;

// Lines of one colour each; `repeats` marks lines as the one above.
Image Frame(std::vector<uint32_t> colours, std::vector<uint8_t> repeats = {}, uint64_t version = 0) {
  Image image{kWidth, kHeight, 1, {}, std::move(repeats), version};
  for (uint32_t c : colours) image.pixels.insert(image.pixels.end(), kWidth, c);
  return image;
}

struct Step {
  const char* what;
  Image frame;
  bool changed;
  std::vector<int> changedLines;  // since the step before
  std::vector<uint32_t> picture;  // what is kept, when not the frame's
};

TEST(ShownFrame, TellsWhichLinesChangedAndKeepsThePicture) {
  const std::vector<uint8_t> pairs{0, 1, 0, 1, 0, 1}, twoPairs{0, 1, 0, 1, 0, 0};
  const Step steps[] = {
      {"the first frame: every line", Frame({1, 1, 2, 2, 3, 3}, pairs), true, {0, 1, 2, 3, 4, 5}, {}},
      {"the same again: none", Frame({1, 1, 2, 2, 3, 3}, pairs), false, {}, {}},
      {"a pair changed: both its lines", Frame({1, 1, 7, 7, 3, 3}, pairs), true, {2, 3}, {}},
      {"one line, unmarked", Frame({1, 1, 7, 7, 3, 9}), true, {5}, {}},
      {"marked again, the line above unchanged", Frame({1, 1, 7, 7, 3, 3}, pairs), true, {5}, {}},
      {"the first of a pair", Frame({5, 5, 7, 7, 3, 3}, pairs), true, {0, 1}, {}},
      {"a version of the machine's", Frame({5, 5, 7, 7, 3, 4}, twoPairs, 8), true, {5}, {}},
      {"the same version: not looked at", Frame({6, 6, 6, 6, 6, 6}, twoPairs, 8), false, {},
       Frame({5, 5, 7, 7, 3, 4}).pixels},
      {"another version, the same picture", Frame({5, 5, 7, 7, 3, 4}, twoPairs, 9), false, {}, {}},
      {"another size: every line", Image{2, 1, 1, {5, 5}, {}, 10}, true, {0}, {}},
  };
  ShownFrame shown;
  uint64_t serial = shown.Serial();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(shown.Take(step.frame), step.changed);
    EXPECT_EQ(shown.Picture().pixels, step.picture.empty() ? step.frame.pixels : step.picture);
    EXPECT_EQ(shown.Picture().repeats, step.frame.repeats);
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
