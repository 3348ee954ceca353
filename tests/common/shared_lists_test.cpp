// The lists the programs share and the words made of them: the speeds, the
// picture files, the PCs, and the help rows that carry them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/in_words.h"
#include "app/common/picture_files.h"
#include "app/common/shared_options.h"
#include "app/common/speeds.h"
#include "show/run_show.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

TEST(ListInWords, JoinsWithCommasAndTheLastWord) {
  struct Case {
    std::vector<std::string> items;
    const char* expected;
  };
  for (const Case& c :
       {Case{{}, ""}, Case{{"a"}, "a"}, Case{{"a", "b"}, "a or b"}, Case{{"a", "b", "c"}, "a, b or c"}}) {
    EXPECT_EQ(ListInWords(c.items, "or"), c.expected);
  }
}

TEST(Speeds, AreInOrderWithTheirIndexAndNames) {
  for (int i = 0; i < kSpeedCount; ++i) {
    EXPECT_EQ(SpeedIndex(kSpeeds[i].value), i);
    if (i > 0) {
      EXPECT_LT(kSpeeds[i - 1].value, kSpeeds[i].value);
    }
  }
  EXPECT_EQ(SpeedIndex(3), kNormalSpeed);
  EXPECT_EQ(SpeedNames(), "1/4, 1/2, 1, 2, 4 or 8");
  EXPECT_EQ(SpeedChoices(), "1/4 (or 0.25), 1/2 (or 0.5), 1, 2, 4 or 8");
}

TEST(PictureFiles, AreNamedInWords) { EXPECT_EQ(PictureFileNames(), "datas1.dat, datas2.dat and datas3.dat"); }

// The programs' list is the show's: the files it opens, in that order.
TEST(PictureFiles, AreTheFilesTheShowOpens) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  TestMachine machine;
  EXPECT_EQ(EndStatusOf(RunShow), 0);
  std::vector<std::string> expected;
  for (const char* name : kPictureFiles) expected.push_back("open " + std::string(name) + " 0");
  EXPECT_EQ(EventsOfKind(machine.Events(), "open"), expected);
}

TEST(PcChoices, NameTheDefaultFirstAndEveryProfile) {
  EXPECT_EQ(PcChoices(),
            "instant (no time, the default), 386sx-16, 386sx-16-floppy, 486dx2-66, 486dx2-66-isa or "
            "pentium-100");
}

TEST(HelpRow, WrapsAtTheWidthUnderTheText) {
  struct Case {
    const char* option;
    std::string text;
    std::string expected;
  };
  const std::string column = "  --a             ", under(18, ' ');
  const std::string words57(57, 'w'), words60(60, 'w');
  const Case cases[] = {
      {"-x", "short", "  -x              short\n"},
      // Lines of exactly 78 columns stay one line; a column more wraps.
      {"--a", words60, column + words60 + "\n"},
      {"--a", words57 + " ab", column + words57 + " ab\n"},
      {"--a", words57 + " abc", column + words57 + "\n" + under + "abc\n"},
      // An option as wide as the column keeps one space before its text.
      {"--start SECONDSX", "begin", "  --start SECONDSX begin\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpRow(c.option, c.text), c.expected) << c.option;
}

}  // namespace
