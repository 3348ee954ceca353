// The machine as a whole: a restart leaves nothing of the run before, every
// polling loop ends, and the mode sets' corner cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "machine/adapter.h"
#include "machine/bios.h"
#include "machine/ports.h"
#include "machine/runtime.h"
#include "support/test_machine.h"

namespace {

// Every part of the state changed: registers, memory, DAC, cursor, clock and
// the run-time's own.
void Dirty(unsigned seed) {
  std::mt19937 random(seed);
  SetVideoMode(0x13);
  MachineState& m = Machine();
  for (uint8_t& b : m.vga.graphics) b = uint8_t(random());
  for (uint8_t& b : m.vga.text) b = uint8_t(random());
  for (int i = 0; i < 300; ++i) PortOut(kDacDataPort, uint8_t(random()));
  for (uint8_t index = 0; index < kCrtcRegisterCount; ++index) {
    PortOut(kCrtcIndexPort, index);
    PortOut(kCrtcDataPort, uint8_t(random()));
  }
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, uint8_t(random() & 0x1F));  // blanks the display
  PortOut(kAttributePort, uint8_t(random()));
  BiosSetCursor(uint8_t(random() % 25), uint8_t(random() % 40));
  WaitMilliseconds(uint16_t(100 + random() % 900));
  RandomBelow(7);
  SetTextColour(uint8_t(random() % 16));
}

TEST(Restart, LeavesNothingOfTheRunBefore) {
  MachineConfig config;
  config.seed = 5;
  StartMachine(config);
  Dirty(1);
  StartMachine(config);
  const MachineState first = Machine();
  Dirty(2);
  StartMachine(config);
  EXPECT_TRUE(Machine() == first);
  // As DOS leaves it: the text mode's blank page, all else zero, the clock at zero.
  const MachineState& m = Machine();
  EXPECT_EQ(m.vga.mode, 0x03);
  EXPECT_TRUE(std::all_of(m.vga.graphics.begin(), m.vga.graphics.end(), [](uint8_t b) { return b == 0; }));
  for (size_t i = 0; i < m.vga.text.size(); i += 2) {
    ASSERT_EQ(m.vga.text[i], ' ') << i;
    ASSERT_EQ(m.vga.text[i + 1], 0x07) << i;
  }
  EXPECT_EQ(m.clock.now, 0u);
  EXPECT_EQ(m.clock.retraces, 0u);
  EXPECT_EQ(m.bios.cursorRow, 0);
  EXPECT_TRUE(m.vga.paletteAddressSource);
  // A mode set that keeps memory shows nothing of the run before.
  SetVideoMode(0x93);
  EXPECT_TRUE(std::all_of(m.vga.graphics.begin(), m.vga.graphics.end(), [](uint8_t b) { return b == 0; }));
}

struct PollCase {
  const char* what;
  bool whileInRetrace;  // the loop waits for the retrace to end, else for it to begin
  Ticks start;
  Ticks end;  // where the clock must stand when the loop ends
};

void PrintTo(const PollCase& c, std::ostream* out) { *out << c.what; }

class PollingLoop : public testing::TestWithParam<PollCase> {};

TEST_P(PollingLoop, WithWritesBetweenItsReadsEndsWhenTheStatusChanges) {
  const PollCase& c = GetParam();
  TestMachine machine;
  AdvanceClockTo(c.start);
  int reads = 0;
  while (bool(PortIn(kInputStatusPort) & kStatusVerticalRetrace) == c.whileInRetrace) {
    PortOut(kDacWriteIndexPort, 0);
    ASSERT_LT(++reads, 100) << "the loop does not end";
  }
  EXPECT_EQ(Now(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PollingLoop,
    testing::Values(PollCase{"waits for the retrace", false, 1000, RetraceStart(1)},
                    PollCase{"waits for its end", true, RetraceStart(2) + 5, RetraceStart(2) + kRetraceTicks}));

TEST(StatusRead, ASingleReadAndWritesCostNoTime) {
  TestMachine machine;
  AdvanceClockTo(1000);
  // The stretch and wobble frames: one read to reset the flip-flop, writes,
  // then the retrace wait, whose first read may not move the clock either.
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, 0x34);
  PortOut(kAttributePort, 0x17);
  EXPECT_EQ(Now(), 1000u);
  WaitForRetrace();
  EXPECT_EQ(Now(), RetraceStart(1));
}

TEST(ModeSet, KeepsMemoryWhenBit7IsSet) {
  TestMachine machine;
  SetVideoMode(0x13);
  VideoMemory()[12345] = 99;
  SetDacEntry(1, 10, 20, 30);
  SetVideoMode(0x93);
  EXPECT_EQ(Machine().vga.mode, 0x13);
  EXPECT_EQ(VideoMemory()[12345], 99);
  EXPECT_NE(Machine().vga.dac[1], (std::array<uint8_t, 3>{10, 20, 30})) << "the palette is loaded all the same";
  SetVideoMode(0x03);
  Machine().vga.text[0] = 'x';
  SetVideoMode(0x83);
  EXPECT_EQ(Machine().vga.text[0], 'x');
  SetVideoMode(0x03);
  EXPECT_EQ(Machine().vga.text[0], ' ');
}

TEST(ModeSet, AnyOtherModeBecomesTheTextMode) {
  for (uint8_t mode : {0x00, 0x01, 0x04, 0x07, 0x0D, 0x12, 0x6A}) {
    TestMachine machine;
    SetVideoMode(0x13);
    SetVideoMode(mode);
    EXPECT_EQ(Machine().vga.mode, 0x03) << int(mode);
    EXPECT_EQ(Machine().vga.crtc[kCrtcMaximumScanLine], 0x4F) << int(mode);  // 16-line cells
    EXPECT_EQ(Machine().vga.text[1], 0x07) << int(mode);
  }
}

}  // namespace
