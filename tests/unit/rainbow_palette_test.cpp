#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/rainbow_palette.h"
#include "show/show_state.h"

namespace {

class Rainbow : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearShowState();
    BuildRainbowPalette();
  }
  std::array<int, 3> Entry(int e) { return {RainbowPalette[3 * e], RainbowPalette[3 * e + 1], RainbowPalette[3 * e + 2]}; }
};

TEST_F(Rainbow, EntriesMatchTheHueCycle) {
  const std::pair<int, std::array<int, 3>> table[] = {
      {0, {0, 0, 63}},    {1, {1, 0, 63}},    {42, {44, 0, 44}},  {84, {63, 0, 0}},  {85, {63, 0, 0}},
      {86, {63, 1, 0}},   {127, {45, 44, 0}}, {128, {44, 45, 0}}, {169, {1, 63, 0}}, {170, {0, 63, 0}},
      {171, {0, 63, 1}},  {213, {0, 44, 45}}, {214, {0, 43, 46}}, {255, {0, 0, 63}}, {200, {0, 54, 33}},
      {110, {56, 28, 0}}, {180, {0, 62, 12}}, {50, {50, 0, 37}},  {25, {28, 0, 56}}};
  for (const auto& [entry, colour] : table) EXPECT_EQ(Entry(entry), colour) << "entry " << entry;
}

TEST_F(Rainbow, FollowsTheHumpRulePerEntryWithExactly261Zeros) {
  auto h = [](int i) { return int(std::lround(std::sin(i / 170.0 * std::numbers::pi) * 63)); };
  for (int e = 0; e < 256; ++e) {
    int red = e >= 1 && e <= 170 ? h(e) : 0;
    int green = e >= 86 ? h(e - 85) : 0;
    int blue = e <= 84 ? h(e + 86) : e >= 171 ? h(e - 170) : 0;
    ASSERT_EQ(Entry(e), (std::array<int, 3>{red, green, blue})) << "entry " << e;
    int sum = red + green + blue;
    EXPECT_GE(sum, 63);
    EXPECT_LE(sum, 89);
  }
  EXPECT_EQ(std::count(RainbowPalette.begin(), RainbowPalette.end(), 0), 261);
}

TEST_F(Rainbow, LeavesPhaseCounterAt170AndDoesNotClearFirst) {
  EXPECT_EQ(PhaseCounter, 170);
  RainbowPalette[0] = 9;  // a byte no pass writes
  BuildRainbowPalette();
  EXPECT_EQ(RainbowPalette[0], 9);
}

}  // namespace
