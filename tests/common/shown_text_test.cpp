// Names in messages: as typed, and on one line whatever they hold.
#include "app/common/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One input and what Shown, Quoted and OneLine must each make of it.
struct ShownCase {
  std::string text, shown, quoted, oneLine;
};

TEST(ShownText, ControlCharactersAreEscapedAndNothingElse) {
  const ShownCase cases[] = {
      {"plain", "plain", "'plain'", "plain"},
      {"my pictures/é", "my pictures/é", "'my pictures/é'", "my pictures/é"},
      {"it's", "it's", "'it's'", "it's"},
      {"", "", "''", ""},
      {"my\npictures", "$'my\\npictures'", "$'my\\npictures'", "my\\npictures"},
      {"a\tb\rc", "$'a\\tb\\rc'", "$'a\\tb\\rc'", "a\\tb\\rc"},
      {"esc\x1b[2J", "$'esc\\x1b[2J'", "$'esc\\x1b[2J'", "esc\\x1b[2J"},
      {"del\x7f", "$'del\\x7f'", "$'del\\x7f'", "del\\x7f"},
      {"it's\n\\", "$'it\\'s\\n\\\\'", "$'it\\'s\\n\\\\'", "it's\\n\\"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << c.text;
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.text;
    EXPECT_EQ(OneLine(c.text), c.oneLine) << c.text;
  }
}

}  // namespace
