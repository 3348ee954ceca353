/*
 * These tests check the plasma generator through its pixels and its random numbers. Most seed the
 * generator from the test machine's clock, draw in mode 13h and inspect video memory or the random
 * state afterwards. The value test instead works backwards from a wanted random number to the seed
 * that yields it.
 */
#include <gtest/gtest.h>

#include "effects/plasma.h"
#include "machine/devices/bios.h"
#include "machine/dos/runtime.h"
#include "support/test_machine.h"

namespace {

constexpr uint32_t kMultiplier = 134775813;

// The state that makes the next RandomBelow(n) return r.
uint32_t StateGiving(uint16_t r, uint16_t n) {
  uint32_t inverse = kMultiplier;  // Newton's iteration for the inverse mod 2^32
  // An odd number is its own inverse in the lowest 3 bits, and each round doubles the correct
  // bits, so five rounds more than cover 32.
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
  // Rounding up gives the smallest state whose product with n has r in its upper half. For r = 1,
  // n = 1720 that is 2497075; one less would give 0.
  uint64_t next = ((uint64_t(r) << 32) + n - 1) / n;
  return (uint32_t(next) - 1) * inverse;
}

std::array<uint8_t, 64000> DrawWithSeed(uint32_t seed) {
  TestMachine machine(seed);
  SeedRandomFromClock();
  SetVideoMode(0x13);
  DrawPlasma(1, 1, 319, 199);
  std::array<uint8_t, 64000> screen;
  // Copied out because the machine is local to this function.
  std::copy_n(CurrentState().vga.graphics.begin(), 64000, screen.begin());
  return screen;
}

TEST(Plasma, FillsAllButRow0Column0AndTwoBottomCornersWith5To250) {
  auto screen = DrawWithSeed(1);
  int zeros = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      uint8_t v = screen[y * 320 + x];
      bool unwritten = y == 0 || x == 0 || (y == 199 && (x == 1 || x == 319));
      if (unwritten) {
        ASSERT_EQ(v, 0) << x << "," << y;
        ++zeros;
      } else {
        ASSERT_GE(v, 5) << x << "," << y;
        ASSERT_LE(v, 250) << x << "," << y;
      }
    }
  }
  // Row 0 has 320 pixels, column 0 adds 199 and the two corners 2.
  EXPECT_EQ(zeros, 521);
}

TEST(Plasma, Draws86775RandomNumbersAndTheSameCloudForTheSameSeed) {
  TestMachine machine(42);
  SeedRandomFromClock();
  SetVideoMode(0x13);
  DrawPlasma(1, 1, 319, 199);
  uint32_t state = 42;
  // This generator visits all 2^32 states before repeating, so a few draws more or fewer would end
  // on a different state.
  for (int i = 0; i < 86775; ++i) state = state * kMultiplier + 1;
  EXPECT_EQ(CurrentState().runtime.randomState, state);
  EXPECT_EQ(DrawWithSeed(42), DrawWithSeed(42));
  EXPECT_NE(DrawWithSeed(42), DrawWithSeed(43));
}

TEST(Plasma, RegionsNarrowerThanTwoBothWaysChangeNothing) {
  TestMachine machine;
  SetVideoMode(0x13);
  uint32_t before = CurrentState().runtime.randomState;
  DrawPlasma(10, 10, 11, 11);
  DrawPlasma(10, 10, 10, 10);
  EXPECT_EQ(CurrentState().runtime.randomState, before);
  EXPECT_TRUE(std::all_of(CurrentState().vga.graphics.begin(), CurrentState().vga.graphics.end(),
                          [](uint8_t b) { return b == 0; }));
}

TEST(Plasma, ANarrowTallRegionIsProcessedAndItsCentreOverwritesTheLeftMidpoint) {
  TestMachine machine;
  SetVideoMode(0x13);
  auto& screen = CurrentState().vga.graphics;
  screen[10 * 320 + 20] = 100;  // A, the top midpoint too since xm = x1
  screen[20 * 320 + 20] = 100;  // B
  screen[10 * 320 + 21] = 100;
  screen[20 * 320 + 21] = 100;
  // The width is only 1, but the height of 10 is enough to go on; the middle is x = 20, y = 15.
  DrawPlasma(20, 10, 21, 20);
  EXPECT_EQ(screen[10 * 320 + 20], 100);  // corners already set: left alone
  EXPECT_NE(screen[15 * 320 + 20], 0);    // centre (and left midpoint)
  EXPECT_NE(screen[15 * 320 + 21], 0);    // right midpoint
}

TEST(PlasmaValue, FirstTopMidpointFollowsItsTableOfR) {
  struct Case {
    uint16_t r;
    int16_t value;
  };
  // The values fit (860 - r) / 2, cut to a whole number and held within 5 to 250: r = 361 gives
  // 249.5, so 249, and r = 1719 gives -429, so 5.
  for (Case c :
       {Case{0, 250}, Case{360, 250}, Case{361, 249}, Case{600, 130}, Case{848, 6}, Case{849, 5}, Case{1719, 5}}) {
    TestMachine machine(StateGiving(c.r, 1720));
    SeedRandomFromClock();
    EXPECT_EQ(PlasmaValue(0, 860, 2), c.value) << "r = " << c.r;
  }
}

}  // namespace
