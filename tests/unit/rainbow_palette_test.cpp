#include <gtest/gtest.h>

#include <algorithm>

#include "effects/rainbow_palette.h"
#include "show/state/show_state.h"
#include "support/test_machine.h"

namespace {

class Rainbow : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearShowState();
    BuildRainbowPalette();
  }
  TestMachine machine;
  std::array<int, 3> Entry(int e) {
    return {RainbowPalette[3 * e], RainbowPalette[3 * e + 1], RainbowPalette[3 * e + 2]};
  }
};

TEST_F(Rainbow, EntriesMatchTheHueCycle) {
  const std::pair<int, std::array<int, 3>> table[] = {
      {0, {0, 0, 63}},    {1, {1, 0, 63}},    {42, {44, 0, 44}},  {84, {63, 0, 0}},  {85, {63, 0, 0}},
      {86, {63, 1, 0}},   {127, {45, 44, 0}}, {128, {44, 45, 0}}, {169, {1, 63, 0}}, {170, {0, 63, 0}},
      {171, {0, 63, 1}},  {213, {0, 44, 45}}, {214, {0, 43, 46}}, {255, {0, 0, 63}}, {200, {0, 54, 33}},
      {110, {56, 28, 0}}, {180, {0, 62, 12}}, {50, {50, 0, 37}},  {25, {28, 0, 56}}};
  for (const auto& [entry, colour] : table) EXPECT_EQ(Entry(entry), colour) << "entry " << entry;
}

// Each component is one hump: from the entry after its start, 170 entries
// that rise to 63 at the middle and fall back the same way, and zero on the
// other 86; the humps overlap so that no entry is dark.
TEST_F(Rainbow, EachComponentIsOneSymmetricHumpAndNoEntryIsDark) {
  for (int component : {0, 1, 2}) {
    const int start = 85 * component;  // red from entry 0, green from 85, blue from 170
    auto value = [&](int i) { return int(RainbowPalette[3 * ((start + i) % 256) + component]); };
    EXPECT_EQ(value(85), 63) << component;
    for (int i = 1; i < 85; ++i) {
      EXPECT_LE(value(i), value(i + 1)) << component << ", " << i;
      EXPECT_EQ(value(i), value(170 - i)) << component << ", " << i;
      EXPECT_GT(value(i), 0) << component << ", " << i;
    }
    for (int i = 170; i <= 256; ++i) EXPECT_EQ(value(i), 0) << component << ", " << i;
  }
  for (int e = 0; e < 256; ++e) {
    const int sum = RainbowPalette[3 * e] + RainbowPalette[3 * e + 1] + RainbowPalette[3 * e + 2];
    EXPECT_GE(sum, 63) << e;
    EXPECT_LE(sum, 89) << e;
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
