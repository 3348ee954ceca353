// The window's command line: the same rule as the other programs (typos and
// repeats refused), times as players write them, speeds as numbers.
#include "app/window/window_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one parse left behind: the verdict, the message and the options, so that a test can check
// each of them.
struct Parsed {
  bool ok = false;
  std::string error;
  WindowOptions options;
};

// Runs the parser on arguments in the shape main gets them, with the program's name put in front
// as element 0. The list is taken by value because that insertion changes it.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "mudpinwheel");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so the name has to be inserted before this loop,
  // and args must stay unchanged until the parser returns.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Parsed parsed;
  parsed.ok = ParseWindowOptions(int(argv.size()), argv.data(), parsed.options, parsed.error);
  return parsed;
}

TEST(WindowOptions, MistakesAreRefusedWithTheirReason) {
  // Messages are compared whole, so any change of wording in the parser has to be made here too.
  // Hexadecimal is refused for both numeric options, as 0x2 and 0x10 show.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--spede", "2"}, "unknown option '--spede' (see --help)"},
      {{"-f"}, "unknown option '-f' (see --help)"},
      {{"--paused", "--paused"}, "option --paused is given twice"},
      {{"--loop", "--loop"}, "option --loop is given twice"},
      {{"--fullscreen", "--fullscreen"}, "option --fullscreen is given twice"},
      {{"--speed", "3"}, "option --speed needs 1/4 (or 0.25), 1/2 (or 0.5), 1, 2, 4 or 8, not '3'"},
      {{"--speed", "0x2"}, "option --speed needs 1/4 (or 0.25), 1/2 (or 0.5), 1, 2, 4 or 8, not '0x2'"},
      {{"--start", "1:60"}, "option --start needs seconds or m:ss, such as 30, 12.5 or 1:30, not '1:60'"},
      {{"--start", "-5"}, "option --start needs seconds or m:ss, such as 30, 12.5 or 1:30, not '-5'"},
      {{"--start", "inf"}, "option --start needs seconds or m:ss, such as 30, 12.5 or 1:30, not 'inf'"},
      {{"--start", "86401"}, "option --start needs seconds or m:ss, such as 30, 12.5 or 1:30, not '86401'"},
      {{"--seed", "0x10"}, "option --seed needs a number from 0 to 4294967295, not '0x10'"},
  };
  for (const auto& [args, message] : cases) {
    const Parsed parsed = Parse(args);
    EXPECT_FALSE(parsed.ok) << message;
    EXPECT_EQ(parsed.error, message);
  }
}

TEST(WindowOptions, StartsAreSecondsOrMinutesAndSeconds) {
  // Minutes count sixty seconds each and the seconds may have a fraction: 1:20.250 is 60 + 20.25 =
  // 80.25.
  const std::pair<std::string, double> cases[] = {{"30", 30},          {"12.5", 12.5}, {"1:30", 90},
                                                  {"1:20.250", 80.25}, {"0:05", 5},    {"0", 0}};
  for (const auto& [text, seconds] : cases) {
    const Parsed parsed = Parse({"--start", text});
    // ASSERT_TRUE ends the test here, since the options of a refused command line would tell
    // nothing about the text.
    ASSERT_TRUE(parsed.ok) << text << ": " << parsed.error;
    EXPECT_DOUBLE_EQ(parsed.options.startSeconds, seconds) << text;
    // The text is kept as it was typed, beside the number made from it.
    EXPECT_EQ(parsed.options.startText, text);
  }
}

TEST(WindowOptions, SpeedsAreNumbersOrFractions) {
  // The value counts and not the spelling: 2/4 and 0.50 both give 0.5.
  const std::pair<std::string, double> cases[] = {{"0.25", 0.25}, {"1/4", 0.25}, {"0.50", 0.5}, {"2/4", 0.5},
                                                  {"1", 1},       {"2.0", 2},    {"4", 4},      {"8", 8}};
  for (const auto& [text, speed] : cases) {
    // The value is joined to the option by an equals sign here, while the start times above come
    // as a separate argument, so both forms are covered.
    const Parsed parsed = Parse({"--speed=" + text});
    ASSERT_TRUE(parsed.ok) << text << ": " << parsed.error;
    // Exact comparison works because quarters, halves and whole numbers have exact binary values.
    EXPECT_EQ(parsed.options.speed, speed) << text;
  }
}

// The show ignored its arguments: an argument that is no option still is.
TEST(WindowOptions, ArgumentsThatAreNoOptionsAreKeptToBeIgnored) {
  // The bare -- is dropped and ends the options, so --spede after it is kept as an ignored
  // argument, where before it the parser would refuse it as unknown. A single - counts as an
  // argument.
  const Parsed parsed = Parse({"stray", "--paused", "-", "--", "--spede"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_TRUE(parsed.options.paused);
  EXPECT_EQ(parsed.options.ignored, (std::vector<std::string>{"stray", "-", "--spede"}));
}

TEST(WindowOptions, HelpStatesTheRuleAndTheSpeedsAsNumbers) {
  const std::string help = WindowUsage();
  // Only these fragments are looked for, so the rest of the help can be reworded freely.
  for (const char* said : {"0.25", "0.5", "1:30", "at most once", "unknown", "past the show's end"}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
}

}  // namespace
