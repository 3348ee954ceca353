// The VGA ports behave as the standard says.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/dos/vga_routines.h"
#include "support/test_machine.h"

namespace {

class Ports : public ::testing::Test {
 protected:
  void SetUp() override { SetVideoMode(0x13); }
  TestMachine machine;
  VgaState& vga = CurrentState().vga;
};

TEST_F(Ports, DacIndexAdvancesAfterEveryThirdByteAndWrapsFrom255To0) {
  PortOut(kDacWriteIndexPort, 254);
  for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) PortOut(kDacDataPort, v);
  EXPECT_EQ(vga.dac[254], (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(vga.dac[255], (std::array<uint8_t, 3>{4, 5, 6}));
  EXPECT_EQ(vga.dac[0], (std::array<uint8_t, 3>{7, 8, 9}));
  // Nine bytes fill three entries, so the index has moved from 254 through 255 and 0 to 1.
  EXPECT_EQ(vga.dacWriteIndex, 1);
}

TEST_F(Ports, DacTakesSixBitsAndANewIndexRestartsTheComponentCount) {
  PortOut(kDacWriteIndexPort, 5);
  PortOut(kDacDataPort, 0xFF);  // red, top bits dropped
  // Only one byte of entry 5 was written. Without the restart, the 10 would land in a green
  // component instead of the red of entry 6.
  PortOut(kDacWriteIndexPort, 6);
  PortOut(kDacDataPort, 10);
  EXPECT_EQ(vga.dac[5][0], 63);
  EXPECT_EQ(vga.dac[6][0], 10);
  EXPECT_EQ(vga.dacComponent, 1);
}

TEST_F(Ports, UploadRotatedPaletteLandsEntryKOnStartPlusK) {
  Palette palette{};
  // Values stay below 64, so the DAC's six-bit limit does not alter them.
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i % 64);
  UploadRotatedPalette(200, palette);
  // These k lie around the wrap: 55 lands on entry 255, 56 on entry 0 and 255 on entry 199. Entry
  // 255 then has red 165 % 64 = 37.
  for (int k : {0, 55, 56, 255}) {
    const auto& entry = vga.dac[uint8_t(200 + k)];
    EXPECT_EQ(entry[0], (3 * k) % 64) << k;
    EXPECT_EQ(entry[2], (3 * k + 2) % 64) << k;
  }
}

// Index and data share one port and alternate. Without the read, 34h would be stored as data in
// register 13h, which the check for 0 there would catch.
TEST_F(Ports, ReadingInputStatusResetsTheAttributeFlipFlop) {
  PortOut(kAttributePort, 0x33);  // index
  PortIn(kInputStatusPort);       // back to index state before the data byte
  PortOut(kAttributePort, 0x34);  // so this is an index again
  PortOut(kAttributePort, 0x17);  // data for register 14h
  EXPECT_EQ(vga.attribute[0x14], 0x17);
  EXPECT_EQ(vga.attribute[0x13], 0x00);
  EXPECT_TRUE(vga.attributeExpectsIndex);
}

TEST_F(Ports, AttributeIndexWithoutBit5BlanksTheDisplayAndUnlocksThePalette) {
  // Puts the flip-flop in a known state, so that the next write is an index.
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, 0x13);
  EXPECT_FALSE(vga.paletteAddressSource);
  PortOut(kAttributePort, 0x04);
  EXPECT_EQ(vga.attribute[0x13], 0x04);
  PortOut(kAttributePort, 0x02);  // palette register 2, writable while blanked
  PortOut(kAttributePort, 0x3F);
  EXPECT_EQ(vga.attribute[0x02], 0x3F);
  PortOut(kAttributePort, 0x22);  // display on: the palette registers are locked
  // Still consumes the data turn although the locked register keeps 3Fh.
  PortOut(kAttributePort, 0x01);
  EXPECT_EQ(vga.attribute[0x02], 0x3F);
  EXPECT_TRUE(vga.paletteAddressSource);
}

TEST_F(Ports, CrtcIndexThenDataAndWriteProtectionOfRegisters0To7) {
  PortOut(kCrtcIndexPort, 0x09);
  PortOut(kCrtcDataPort, 0x11);
  EXPECT_EQ(vga.crtc[0x09], 0x11);
  EXPECT_EQ(PortIn(kCrtcDataPort), 0x11);
  // The mode sets register 11h with its protect bit; register 7 keeps all but bit 4.
  PortOut(kCrtcIndexPort, 0x07);
  PortOut(kCrtcDataPort, 0x00);
  // The 0 written clears bit 4 alone: 1Fh becomes 0Fh.
  EXPECT_EQ(vga.crtc[0x07], 0x1F & ~0x10);
  PortOut(kCrtcIndexPort, 0x01);
  PortOut(kCrtcDataPort, 0x00);
  // Register 1 has no such exception, so the mode's value survives the write whole.
  EXPECT_EQ(vga.crtc[0x01], 0x4F);
}

TEST_F(Ports, UnknownPortsAreIgnoredAndReadAsFF) {
  // A copy, not a reference, so that later changes would show in the comparison.
  VgaState before = vga;
  PortOut(0x3C6, 0x00);
  PortOut(0x60, 0x12);
  EXPECT_EQ(PortIn(0x61), 0xFF);
  EXPECT_EQ(vga.dac, before.dac);
  EXPECT_EQ(vga.crtc, before.crtc);
}

TEST_F(Ports, WritesAndReadsAreTracedWithTheirValues) {
  PortOut(kDacWriteIndexPort, 0x2A);
  PortIn(kInputStatusPort);
  EXPECT_EQ(EventsOfKind(machine.Events(), "out").back(), "out 3c8 2a");
  EXPECT_EQ(EventsOfKind(machine.Events(), "in").back(), "in 3da 00");
  // The port in at least three hex digits, the value in two.
  PortOut(0x60, 0x05);
  EXPECT_EQ(EventsOfKind(machine.Events(), "out").back(), "out 060 05");
  PortOut(0xABCD, 0xF0);
  EXPECT_EQ(EventsOfKind(machine.Events(), "out").back(), "out abcd f0");
  PortIn(0x7);
  EXPECT_EQ(EventsOfKind(machine.Events(), "in").back(), "in 007 ff");
}

}  // namespace
