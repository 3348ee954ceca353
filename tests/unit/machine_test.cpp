// The machine as a whole: a restart leaves nothing of the run before, and
// each machine keeps its own state while another runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "show/state/show_state.h"
#include "support/test_machine.h"

namespace {

// Every part of the state changed: registers, memory, DAC, cursor, clock and
// the run-time's own.
void Dirty(unsigned seed) {
  std::mt19937 random(seed);
  SetVideoMode(0x13);
  MachineState& m = CurrentState();
  for (uint8_t& b : m.vga.graphics) b = uint8_t(random());
  for (uint8_t& b : m.vga.text()) b = uint8_t(random());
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
  TestMachine machine;
  MachineConfig config;
  config.seed = 5;
  StartMachine(config);
  Dirty(1);
  StartMachine(config);
  const MachineState first = CurrentState();
  Dirty(2);
  StartMachine(config);
  EXPECT_TRUE(CurrentState() == first);
  // As DOS leaves it: the text mode's blank page and its font in the planes,
  // all else zero, the clock at zero.
  const MachineState& m = CurrentState();
  EXPECT_EQ(m.vga.mode, 0x03);
  for (size_t i = 0; i < m.vga.text().size(); i += 2) {
    ASSERT_EQ(m.vga.text()[i], ' ') << i;
    ASSERT_EQ(m.vga.text()[i + 1], 0x07) << i;
  }
  EXPECT_EQ(m.clock.now, 0u);
  EXPECT_EQ(m.clock.retraces, 0u);
  EXPECT_EQ(m.bios.cursorRow, 0);
  EXPECT_TRUE(m.vga.paletteAddressSource);
  // A mode set that keeps memory shows nothing of the run before: only the
  // blank page and the font, read as pixels.
  SetVideoMode(0x93);
  EXPECT_TRUE(m.vga.graphics == first.vga.graphics);
  EXPECT_EQ(m.vga.graphics[0], ' ');
  EXPECT_EQ(m.vga.graphics[1], 0);  // an attribute's plane, at an odd offset: never written
}

// A machine bound inside another's binding works on its own state, the
// show's storage included, and the outer one finds its state as it left it.
TEST(Binding, AMachineBoundInsideAnotherLeavesTheOuterOneAsItWas) {
  TestMachine outer;
  Dirty(1);
  PhaseCounter = 11;
  const MachineState before = CurrentState();
  {
    TestMachine inner;
    EXPECT_FALSE(CurrentState() == before);  // a fresh machine, not the outer one
    EXPECT_EQ(PhaseCounter, 0);
    Dirty(2);
    PhaseCounter = 22;
  }
  EXPECT_TRUE(CurrentState() == before);
  EXPECT_TRUE(outer.machine.State() == before);
  EXPECT_EQ(PhaseCounter, 11);
}

}  // namespace
