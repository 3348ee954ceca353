/*
 * Runs the end screen on a test machine and checks the text page it leaves, the register writes of
 * the wobble that follows, and how it ends on a break. Each test starts from a cleared show state
 * and a fixed phase, because the wobble's values depend on where the phase counter stands. The
 * page is read back from text memory after the call, while the order of the wobble's writes and
 * waits is read from the machine's event trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "app/common/screen_dump.h"
#include "machine/dos/runtime.h"
#include "machine/state/break_request.h"
#include "show/state/show_state.h"
#include "support/test_machine.h"
#include "text/end_screen.h"

namespace {

class EndPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearShowState();
    RuntimeStartup();
    // Sine and cosine of phase * pi / 32 repeat every 64 steps. 720 is 11 * 64 + 16, a quarter
    // turn, so the first frame has the sine at its peak and the cosine at zero.
    PhaseCounter = 720;
  }
  std::string Row(int row) {  // 1-based, as the page is described
    std::string text;
    for (int c = 0; c < 80; ++c) text += char(CurrentState().vga.text()[((row - 1) * 80 + c) * 2]);
    return text;
  }
  // Row and column both count from 1, and the attribute is the odd byte of a cell: (2, 80) gives
  // (80 + 79) * 2 + 1 = 319.
  uint8_t Attr(int row, int column) { return CurrentState().vga.text()[((row - 1) * 80 + column - 1) * 2 + 1]; }
  // For a string of spaces the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased and a blank row compares equal to "".
  static std::string Trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }
  // `text` after `spaces` spaces.
  static std::string Indented(size_t spaces, const std::string& text) { return std::string(spaces, ' ').append(text); }
  TestMachine machine;
};

TEST_F(EndPage, ThePageHasItsLinesInTheirColoursAndTheCursorOnRow25) {
  std::string dumpAfterPage;
  // Keeps the dump of the first retrace alone, taken when the page is complete and the wobble has
  // just begun.
  machine.sink.onRetrace = [&](uint64_t) {
    if (dumpAfterPage.empty()) dumpAfterPage = TextScreenDump();
  };
  EndScreen();
  for (int row : {1, 3, 4, 5, 15, 16, 17, 21, 22, 23, 25}) EXPECT_EQ(Trimmed(Row(row)), "") << row;
  EXPECT_EQ(Row(2), Indented(35, "This is THE END").append(30, ' '));
  for (int column = 1; column <= 79; ++column) EXPECT_EQ(Attr(2, column), 0x04) << column;
  EXPECT_EQ(Attr(2, 80), 0x07);  // the title line is 79 characters: the last cell is the mode set's
  EXPECT_EQ(Attr(3, 1), 0x07);
  EXPECT_EQ(Trimmed(Row(18)), Indented(34, "code  : ZORVANT"));
  EXPECT_EQ(Trimmed(Row(19)), Indented(34, "gfx   : DRAVOgfx"));
  EXPECT_EQ(Trimmed(Row(20)), Indented(34, "music : i`m too lame."));
  for (int row : {18, 19, 20}) {
    EXPECT_EQ(Row(row)[40], ':') << row;  // column 41
    EXPECT_EQ(Attr(row, 1), 0x0A);
  }
  EXPECT_EQ(Trimmed(Row(24)), "        THANX 2: JUX,PLOMK,TANGRIM,HOVELD,friends(K.R;P.W;E.N) and others");
  // Eight spaces and 65 characters end in column 73, so this is the line's last letter.
  EXPECT_EQ(Attr(24, 73), 0x04);
  EXPECT_NE(dumpAfterPage.find("cursor 25 1\n"), std::string::npos);
}

TEST_F(EndPage, TheArtKeepsItsGeometry) {
  EndScreen();
  // `lead` counts the spaces before the drawing and `length` includes them: row 6 has 43 and 48,
  // so its drawing fills columns 44 to 48.
  struct Line {
    int row, lead, length;
    const char* characters;
  };
  const Line art[] = {{6, 43, 48, "_ "},          {7, 32, 53, "/- "},        {8, 31, 52, "/\\- "},
                      {9, 30, 53, "/\\- "},       {10, 37, 38, "`"},         {11, 29, 50, "_ "},
                      {12, 28, 55, "{}()|~_\\ "}, {13, 28, 55, "{}()|~_/ "}, {14, 29, 55, "~` "}};
  for (const Line& line : art) {
    std::string text = Trimmed(Row(line.row));
    EXPECT_EQ(int(text.size()), line.length) << line.row;
    EXPECT_EQ(int(text.find_first_not_of(' ')), line.lead) << line.row;
    // This proves only that no other character occurs; the counts below pin down the characters
    // that occur once.
    EXPECT_EQ(text.find_first_not_of(line.characters, size_t(line.lead)), std::string::npos) << line.row;
    EXPECT_EQ(Attr(line.row, 1), 0x0F) << line.row;
  }
  auto count = [this](int row, char c) {
    std::string text = Row(row);
    return std::count(text.begin(), text.end(), c);
  };
  EXPECT_EQ(count(8, '\\'), 1);
  EXPECT_EQ(count(8, '-'), 1);
  EXPECT_EQ(count(9, '\\'), 1);
  EXPECT_EQ(count(12, '_'), 1);
  EXPECT_EQ(count(12, '\\'), 1);
  EXPECT_EQ(count(13, '/'), 1);
  EXPECT_EQ(count(10, '`'), 1);
}

TEST_F(EndPage, TheWobbleWritesItsTwoRegistersBeforeEachOfItsRetraces) {
  EndScreen();
  std::vector<std::string> events = machine.Events();
  // The first selection of CRTC register 8 marks the start of the wobble; what was traced while
  // the page was written lies before it.
  auto first = std::find(events.begin(), events.end(), "out 3d4 08");
  std::vector<std::string> actual;
  for (auto it = first; it != events.end(); ++it) {
    if (it->rfind("retrace ", 0) != 0) actual.push_back(*it);
  }
  std::vector<std::string> expected;
  char v[16], h[16];
  for (int phase = 720; phase < 1720; ++phase) {
    double angle = phase * std::numbers::pi / 32;
    // Ranges from 1 to 15, and the panning value below from 1 to 7.
    std::snprintf(v, sizeof v, "out 3d5 %02lx", std::lround(7 * std::sin(angle)) + 8);
    std::snprintf(h, sizeof h, "out 3c0 %02lx", std::lround(3 * std::cos(angle) + 4));
    // Each frame after the first starts at the retrace the one before waited
    // for, so its reads find the retrace still in progress.
    if (phase == 720) {
      // The first status read resets the attribute port to expect an index, and 33 is index 13h
      // with bit 5 set, which keeps the display on. The last two reads see the retrace begin.
      expected.insert(expected.end(), {"out 3d4 08", v, "in 3da 00", "out 3c0 33", h, "in 3da 00", "in 3da 09"});
    } else {
      expected.insert(expected.end(),
                      {"out 3d4 08", v, "in 3da 09", "out 3c0 33", h, "in 3da 09", "in 3da 00", "in 3da 09"});
    }
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(expected[1], "out 3d5 0f");
  EXPECT_EQ(expected[4], "out 3c0 04");
  // A later frame has eight events, so its values stand seven and four from the end. The last
  // phase is 1719, where 7 * sin is about -5.4, giving -5 + 8 = 3.
  EXPECT_EQ(expected[expected.size() - 7], "out 3d5 03");
  EXPECT_EQ(expected[expected.size() - 4], "out 3c0 06");
  EXPECT_EQ(EventsOfKind(std::vector<std::string>(first, events.end()), "retrace").size(), 1000u);
  EXPECT_EQ(PhaseCounter, 1720);
  EXPECT_EQ(SceneCounter, 1000);
}

TEST_F(EndPage, ABreakDuringThePageStopsAtTheNextLineEnd) {
  RequestBreak();
  EXPECT_EQ(EndStatusOf([] { EndScreen(); }), 255);
  EXPECT_EQ(machine.console, "^C\r\n");
  EXPECT_EQ(Trimmed(Row(2)), "^C");  // after the first empty line: nothing more of the page
  EXPECT_TRUE(EventsOfKind(machine.Events(), "retrace").empty());
}

TEST_F(EndPage, ABackgroundFoundAtStartShowsBehindEveryWrittenCell) {
  CurrentState().vga.text()[1] = 0x1F;  // white on blue under the cursor at start
  // The startup in SetUp ran before the attribute was changed, so it has to run again to find the
  // new background.
  RuntimeStartup();
  EndScreen();
  EXPECT_EQ(Attr(2, 1), 0x14);
  EXPECT_EQ(Attr(6, 1), 0x1F);
  EXPECT_EQ(Attr(18, 49), 0x1A);
  EXPECT_EQ(Attr(1, 1), 0x07);  // never written: the mode set's blank
}

}  // namespace
