// Mode sets, as a VGA BIOS does them: each mode's registers, palette and
// cleared memory, bit 7 keeping the memory, and every other mode shown as
// the text mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "machine/devices/bios.h"
#include "machine/dos/vga_routines.h"
#include "support/test_machine.h"

namespace {

using Rgb6 = std::array<uint8_t, 3>;

// One mode set: `al` is the value passed to the BIOS call and `mode` the one it should end in.
// They differ when bit 7 is set (93h gives 13h) or when the mode is shown as text (12h gives 03h).
struct ModeSetCase {
  const char* what;
  uint8_t from;  // the mode set before
  uint8_t al;    // the mode asked for
  uint8_t mode;  // the mode the adapter is in afterwards
  bool keepsMemory;
};

void PrintTo(const ModeSetCase& c, std::ostream* out) { *out << c.what; }

// Everything a mode set loads, changed; the memory marked, as the mode to be
// set sees it last (the two modes share some bytes of the planes).
void Dirty(uint8_t nextMode) {
  VgaState& vga = CurrentState().vga;
  auto markGraphics = [&] { vga.graphics.fill(0x55); };
  auto markText = [&] {
    for (size_t i = 0; i < vga.text().size(); i += 2) {
      vga.text()[i] = 'x';
      vga.text()[i + 1] = 0x1E;
    }
  };
  // The marker of the mode to be set is written last because the other one would overwrite shared
  // bytes, and the checks for kept memory compare every byte with a single pattern.
  if (nextMode == kMode320x200x256) {
    markText();
    markGraphics();
  } else {
    markGraphics();
    markText();
  }
  // Each value from here on differs from what the checks expect after a mode set, so a register or
  // entry that was not loaded shows up. Panning, for example, is 3 here, but 0 is expected in the
  // graphics mode and 8 in text.
  vga.crtc[kCrtcPresetRowScan] = 0x05;
  vga.crtc[kCrtcMaximumScanLine] = 0x11;
  vga.attribute[kAttributePelPanning] = 0x03;
  vga.attribute[0x06] = 0x3F;
  SetDacEntry(1, 10, 20, 30);
  SetDacEntry(0x14, 1, 2, 3);
  BiosSetCursor(3, 4);
}

void ExpectGraphicsMode(const VgaState& vga, bool keepsMemory) {
  // The low five bits hold the last scan line of a row, so 1 means that each of the 200 rows is
  // shown on two lines.
  EXPECT_EQ(vga.crtc[kCrtcMaximumScanLine], 0x41);
  EXPECT_EQ(vga.crtc[kCrtcPresetRowScan], 0x00);
  EXPECT_EQ(vga.attribute[kAttributePelPanning], 0x00);
  EXPECT_EQ(vga.attribute[kAttributeModeControl], 0x41);
  // The standard palette: 16 CGA colours, 16 greys, the hue blocks, 8 black.
  const std::pair<int, Rgb6> expected[] = {
      {0, {0, 0, 0}},      {1, {0, 0, 42}},    {6, {42, 21, 0}},   {15, {63, 63, 63}}, {16, {0, 0, 0}},
      {23, {24, 24, 24}},  {31, {63, 63, 63}}, {32, {0, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},
      {48, {0, 63, 0}},    {55, {0, 16, 63}},  {56, {31, 31, 63}}, {104, {0, 0, 28}},  {176, {0, 0, 16}},
      {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}}};
  // Checked whether or not the memory is kept: bit 7 spares the memory, but the palette is still
  // loaded.
  for (const auto& [index, colour] : expected) EXPECT_EQ(vga.dac[index], colour) << "entry " << index;
  const uint8_t pixel = keepsMemory ? 0x55 : 0;
  EXPECT_TRUE(std::all_of(vga.graphics.begin(), vga.graphics.end(), [=](uint8_t b) { return b == pixel; }));
}

void ExpectTextMode(const VgaState& vga, bool keepsMemory) {
  EXPECT_EQ(vga.crtc[kCrtcMaximumScanLine], 0x4F);  // 16-line cells
  EXPECT_EQ(vga.crtc[kCrtcPresetRowScan], 0x00);
  // With characters nine dots wide, 8 is the panning value that means no shift.
  EXPECT_EQ(vga.attribute[kAttributePelPanning], 0x08);
  // Text colour 6 goes through this register to DAC entry 14h, checked next, so both must be right
  // for it to appear brown.
  EXPECT_EQ(vga.attribute[0x06], 0x14);
  EXPECT_EQ(vga.dac[0x14], (Rgb6{42, 21, 0}));  // brown
  EXPECT_EQ(vga.dac[0x3F], (Rgb6{63, 63, 63}));
  EXPECT_EQ(vga.dac[0x07], (Rgb6{42, 42, 42}));
  // The whole buffer, rows past 25 too.
  const uint8_t character = keepsMemory ? 'x' : ' ', attribute = keepsMemory ? 0x1E : 0x07;
  for (size_t i = 0; i < vga.text().size(); i += 2) {
    // A mismatch ends this helper at the first bad cell instead of reporting thousands, but the
    // calling test goes on with its cursor and trace checks.
    ASSERT_EQ(vga.text()[i], character) << i;
    ASSERT_EQ(vga.text()[i + 1], attribute) << i;
  }
}

class ModeSet : public testing::TestWithParam<ModeSetCase> {};

TEST_P(ModeSet, LoadsTheModesRegistersPaletteAndMemory) {
  const ModeSetCase& c = GetParam();
  TestMachine machine;
  SetVideoMode(c.from);
  // Takes the resulting mode, not `al`: for 93h the graphics marker must be written last, and for
  // 12h the text marker.
  Dirty(c.mode);
  SetVideoMode(c.al);
  const VgaState& vga = CurrentState().vga;
  EXPECT_EQ(vga.mode, c.mode);
  if (c.mode == kMode320x200x256) ExpectGraphicsMode(vga, c.keepsMemory);
  else ExpectTextMode(vga, c.keepsMemory);
  // Dirty left the cursor at row 3, column 4, so zero here means that the mode set moved it home.
  EXPECT_EQ(CurrentState().bios.cursorRow, 0);
  EXPECT_EQ(CurrentState().bios.cursorColumn, 0);
  char call[32];
  // The first number is AX, with function 0 in its high byte: 93h gives "int10 0093 0000 0000
  // 0000". It must be the last event, so the mode set traces nothing after its own call.
  std::snprintf(call, sizeof call, "int10 00%02x 0000 0000 0000", c.al);
  EXPECT_EQ(machine.Events().back(), call);
}

// The modes shown as 03h all start from 13h, so that ending in text is a real change. The two
// cases that keep memory start in the mode they set again, where the marked memory is what that
// mode displays.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSet,
                         testing::Values(ModeSetCase{"13h clears the screen", 0x03, 0x13, 0x13, false},
                                         ModeSetCase{"03h fills the text buffer", 0x13, 0x03, 0x03, false},
                                         ModeSetCase{"93h keeps the screen and loads the palette", 0x13, 0x93, 0x13,
                                                     true},
                                         ModeSetCase{"83h keeps the text", 0x03, 0x83, 0x03, true},
                                         ModeSetCase{"00h shown as 03h", 0x13, 0x00, 0x03, false},
                                         ModeSetCase{"01h shown as 03h", 0x13, 0x01, 0x03, false},
                                         ModeSetCase{"04h shown as 03h", 0x13, 0x04, 0x03, false},
                                         ModeSetCase{"07h shown as 03h", 0x13, 0x07, 0x03, false},
                                         ModeSetCase{"0Dh shown as 03h", 0x13, 0x0D, 0x03, false},
                                         ModeSetCase{"12h shown as 03h", 0x13, 0x12, 0x03, false},
                                         ModeSetCase{"6Ah shown as 03h", 0x13, 0x6A, 0x03, false}));

}  // namespace
