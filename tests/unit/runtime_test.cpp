// The run-time services: random numbers, the console, the error report, the
// program's end and break handling.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/dos/runtime.h"
#include "machine/state/break_request.h"
#include "support/test_machine.h"

namespace {

TEST(Random, FollowsTheLinearCongruentialFormulaBitForBit) {
  // SeedRandomFromClock leaves the seed given here in place, so the first draw starts from
  // 0x12345678.
  TestMachine machine(0x12345678);
  SeedRandomFromClock();
  // Worked out by hand from state := state * 134775813 + 1 (mod 2^32) and
  // (state * n) div 2^32: results and the state after each draw.
  const struct {
    // With n = 6 and state 0xCB5B9059, 3411775577 * 6 / 2^32 is 4.77, cut to 4. An n of 0 or 1 can
    // only give 0, yet the state still moves on.
    uint16_t n, result;
    uint32_t state;
  } draws[] = {{6, 4, 0xCB5B9059}, {1720, 819, 0x79FFB5BE},    {0, 0, 0xD9A484B7},
               {1, 0, 0xF25CF394}, {65535, 58888, 0xE60911E5}, {860, 761, 0xE28F6D7A}};
  // The draws share one running state, so each row holds only in this order.
  for (const auto& draw : draws) {
    EXPECT_EQ(RandomBelow(draw.n), draw.result) << draw.n;
    EXPECT_EQ(CurrentState().runtime.randomState, draw.state) << draw.n;
  }
}

TEST(Random, SeedFromTheTimeOfDayPacksSecondsHundredthsHoursMinutes) {
  TestMachine machine;
  MachineConfig config;
  config.startTime = {13, 45, 30, 7};
  StartMachine(config);
  SeedRandomFromClock();
  // One byte each, from the top: 30, 7, 13, 45, which makes 0x1E070D2D.
  EXPECT_EQ(CurrentState().runtime.randomState, (30u * 256 + 7) * 65536 + 13 * 256 + 45);
}

TEST(RunError, ReportsCodeAndLocationThenEndsWithTheCode) {
  TestMachine machine;
  SetVideoMode(0x13);
  EXPECT_EQ(EndStatusOf([] { StopWithRunError(2, 0x0000, 0x0A3C); }), 2);
  EXPECT_EQ(machine.console, "Runtime error 002 at 0000:0A3C.\r\n");
  EXPECT_EQ(machine.Events().back(), "exit 2");
  // The report appears on the 320x200 screen too, in colour 7 on 0.
  const auto& screen = CurrentState().vga.graphics;
  // The first 8 pixel rows hold one line of text; a lower bound on the lit pixels avoids tying the
  // test to exact glyph shapes.
  EXPECT_GT(std::count(screen.begin(), screen.begin() + 8 * 320, 7), 100);
  EXPECT_EQ(CurrentState().vga.mode, 0x13);
}

TEST(ProgramEndTest, NormalEndIsStatusZeroWithoutOutput) {
  TestMachine machine;
  EXPECT_EQ(EndStatusOf([] { EndProgram(); }), 0);
  EXPECT_EQ(machine.console, "");
}

TEST(ProgramEndTest, APendingBreakTurnsTheEndIntoCaretCAnd255) {
  TestMachine machine;
  RequestBreak();
  EXPECT_EQ(EndStatusOf([] { EndProgram(); }), 255);
  EXPECT_EQ(machine.console, "^C\r\n");
}

class Console : public ::testing::Test {
 protected:
  TestMachine machine;
  // A cell is two bytes, the character and then its attribute: row 1, column 79 is at byte 318.
  uint8_t Char(int row, int column) { return CurrentState().vga.text()[(row * 80 + column) * 2]; }
  uint8_t Attr(int row, int column) { return CurrentState().vga.text()[(row * 80 + column) * 2 + 1]; }
};

TEST_F(Console, ColourChangesOnlyTheForegroundOfTheNormalAttribute) {
  // This must come before RuntimeStartup, which takes the normal attribute from here. Of 0x97 the
  // blue background stays, the blink bit goes and colour 4 replaces the 7, giving 0x14.
  CurrentState().vga.text()[1] = 0x97;  // attribute under the cursor at start: blink, blue background
  RuntimeStartup();
  SetTextMode80x25();
  SetTextColour(4);
  WriteConsoleLine("ab");
  EXPECT_EQ(Attr(0, 0), 0x14);
  EXPECT_EQ(Attr(0, 2), 0x07);  // never written: the mode set's blank
  EXPECT_EQ(CurrentState().bios.cursorRow, 1);
  EXPECT_EQ(CurrentState().bios.cursorColumn, 0);
}

TEST_F(Console, A79CharacterLineDoesNotWrapAnd80Do) {
  SetTextMode80x25();
  WriteConsoleLine(std::string(79, 'x'));
  EXPECT_EQ(CurrentState().bios.cursorRow, 1);
  // The 80th character wraps the cursor from row 1 to row 2, and the line end then takes it to row
  // 3.
  WriteConsoleLine(std::string(80, 'y'));
  EXPECT_EQ(CurrentState().bios.cursorRow, 3);
  EXPECT_EQ(Char(1, 79), 'y');
}

TEST_F(Console, ALineEndOnTheLastRowScrollsThePageUp) {
  SetTextMode80x25();
  WriteConsoleLine("first");
  // "first" leaves the cursor on row 1, so 23 line ends reach row 24 and the last one scrolls.
  for (int i = 0; i < 24; ++i) WriteConsoleLine("");
  EXPECT_EQ(Char(0, 0), ' ');
  EXPECT_EQ(CurrentState().bios.cursorRow, 24);
}

TEST_F(Console, BreakIsActedOnAfterTheNextLineEnd) {
  SetTextMode80x25();
  WriteConsoleLine("before");
  RequestBreak();
  EXPECT_EQ(EndStatusOf([] { WriteConsoleLine("during"); }), 255);
  EXPECT_EQ(Char(1, 0), 'd');  // the line was written first
  // Text written to the screen in text mode is not in this string; only the break's own output is.
  EXPECT_EQ(machine.console, "^C\r\n");
  EXPECT_EQ(Char(2, 0), '^');
  EXPECT_EQ(Char(2, 1), 'C');
}

TEST(BreakAt, RequestsABreakWhenTheClockReachesIt) {
  // The second argument is the tick of the break, here 100 ms after the start.
  TestMachine machine(1, 100 * kTicksPerMillisecond);
  WaitMilliseconds(99);
  EXPECT_FALSE(BreakRequested());
  WaitMilliseconds(1);
  EXPECT_TRUE(BreakRequested());
}

TEST(StartUp, AGraphicsModeLeftByTheCallerIsReplacedByText) {
  TestMachine machine;
  SetVideoMode(0x13);
  RuntimeStartup();
  // RuntimeStartup does this alone, with no call to SetTextMode80x25.
  EXPECT_EQ(CurrentState().vga.mode, 0x03);
}

}  // namespace
