// The option parser of the three programs, on a small table of options: the
// two ways to give a value, -h and -V, one rule for options given twice or
// without the option they act with, and one wording for each mistake.
#include "app/common/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What a command line came to, in a form that compares in one go.
struct Outcome {
  std::string error = {};  // empty: parsed
  std::optional<uint32_t> seed = {};
  // Starts away from zero, so that --count=0 can be told from a count that was never given.
  uint64_t count = 7;
  std::string name = {};
  int width = 0;
  bool quiet = false, lossless = false, help = false, version = false;
  std::vector<std::string> others = {};  // operands or ignored arguments

  // Compares member by member, so a case that names only the fields it changes also checks that
  // the others kept their defaults.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this overload by the argument's type and prints both outcomes in words when a
// comparison fails.
void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "error '" << o.error << "' seed " << (o.seed ? std::to_string(*o.seed) : "none") << " count " << o.count
       << " name '" << o.name << "' width " << o.width << " quiet " << o.quiet << " lossless " << o.lossless << " help "
       << o.help << " version " << o.version << " others";
  for (const std::string& other : o.others) *out << " '" << other << "'";
}

// The smallest width, the largest, and the number a width must be a multiple of. 640 is 80 * 8 and
// passes; 644 lies in the range and 644x483 is 4:3, yet it fails because 644 / 8 is 80.5.
constexpr SizeRule kSizes = {320, 3840, 8};

// Declares options that write straight into the outcome's fields, runs the parser once, then
// copies out what the parser itself keeps. The parser's return value is not used: success shows as
// an empty error. Fields stored before a mistake stay set, so the case "--seed 1 --seed=2" expects
// both the error and seed 1.
Outcome Parse(std::vector<std::string> args, CommandLine::Others others = CommandLine::Others::kRefused) {
  Outcome o;
  CommandLine line(others);
  // One partner out of a Needs list is enough: "--seed=2 --count=1" passes although --name and
  // --size are absent. Asking for help lifts the rule, so "--count=1 -h" parses while "--count=1"
  // alone is refused.
  line.Number("--seed", UINT32_MAX, o.seed)
      .Number("--count", 100, o.count)
      .Text("--name", "a file name", o.name)
      .Flag("--quiet", o.quiet)
      .Flag("--lossless", o.lossless)
      .Value("--size", DescribeSizes(kSizes),
             [&](const std::string& text) {
               FrameSize size;
               // False hands the wording of the mistake to the parser, which builds it from the
               // DescribeSizes text. The width is stored only after success, so a refused size
               // leaves it 0.
               if (!ParseSize(text, kSizes, size)) return false;
               o.width = size.width;
               return true;
             })
      .Needs("--lossless", {"--name"})
      .Needs("--count", {"--name", "--size", "--seed"});
  // The parser expects the program's name at index 0, as main gets it. This must come before the
  // pointers are collected, since an insertion can move the strings they point into.
  args.insert(args.begin(), "program");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  line.Parse(int(argv.size()), argv.data(), o.error);
  o.help = line.Help();
  o.version = line.Version();
  // The parser keeps leftover arguments in one of two lists, depending on the mode. Under kRefused
  // the operands are read as well, and the cases expect them to be empty.
  o.others = others == CommandLine::Others::kIgnored ? line.Ignored() : line.Operands();
  return o;
}

struct Case {
  std::vector<std::string> args;
  Outcome want;
};

void PrintTo(const Case& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << "'" << arg << "' ";
}

// Runs with Parse's default mode, kRefused, in which an argument that is no option is itself a
// mistake.
class Refusing : public testing::TestWithParam<Case> {};

TEST_P(Refusing, ReadsTheOptionsOrNamesTheFirstMistake) { EXPECT_EQ(Parse(GetParam().args), GetParam().want); }

// 4294967295 is the largest 32-bit value; 4294967296 must be refused, not wrapped to 0. An option
// that takes a value takes the next argument whatever it looks like, so "--name --quiet" leaves
// quiet false. With "=" the value ends with that argument: "--name=" followed by "x" is an empty
// value, and x is not used in its place. Only the first "=" splits, so "--name=a=b" gives "a=b".
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusing,
    testing::Values(
        // Both ways to give a value, and values that look like options.
        Case{{}, {}}, Case{{"--seed", "5"}, {.seed = 5}}, Case{{"--seed=5"}, {.seed = 5}},
        Case{{"--seed=4294967295", "--count=0"}, {.seed = UINT32_MAX, .count = 0}},
        Case{{"--name", "-"}, {.name = "-"}}, Case{{"--name", "--quiet"}, {.name = "--quiet"}},
        Case{{"--name=a=b"}, {.name = "a=b"}}, Case{{"--size=640x480"}, {.width = 640}},
        // Flags, -h and -V.
        Case{{"--quiet"}, {.quiet = true}}, Case{{"-h"}, {.help = true}},
        Case{{"--help", "-V"}, {.help = true, .version = true}}, Case{{"-V"}, {.version = true}},
        // One wording for each kind of mistake.
        Case{{"--bogus"}, {.error = "unknown option '--bogus' (see --help)"}},
        Case{{"--bogus=1"}, {.error = "unknown option '--bogus' (see --help)"}},
        Case{{"-x"}, {.error = "unknown option '-x' (see --help)"}},
        Case{{"-hV"}, {.error = "unknown option '-hV' (see --help)"}},
        Case{{"--se", "1"}, {.error = "unknown option '--se' (see --help)"}},
        Case{{"file"}, {.error = "'file' is no option (see --help)"}},
        Case{{"--seed"}, {.error = "option --seed needs a value: a number from 0 to 4294967295"}},
        Case{{"--quiet=yes"}, {.error = "option --quiet takes no value"}},
        Case{{"--help=1"}, {.error = "option --help takes no value"}},
        Case{{"--seed", "x"}, {.error = "option --seed needs a number from 0 to 4294967295, not 'x'"}},
        Case{{"--seed=4294967296"}, {.error = "option --seed needs a number from 0 to 4294967295, not '4294967296'"}},
        Case{{"--seed", "-1"}, {.error = "option --seed needs a number from 0 to 4294967295, not '-1'"}},
        Case{{"--seed", ""}, {.error = "option --seed needs a number from 0 to 4294967295, not ''"}},
        Case{{"--count", "101"}, {.error = "option --count needs a number from 0 to 100, not '101'"}},
        Case{{"--name="}, {.error = "option --name needs a file name, not ''"}},
        Case{{"--size", "644x483"},
             {.error = "option --size needs a 4:3 size WxH from 320x240 to 3840x2880, W a multiple of 8, "
                       "not '644x483'"}},
        // A value given twice would silently win over the first: refused, even when the same.
        Case{{"--seed", "1", "--seed=2"}, {.error = "option --seed is given twice", .seed = 1}},
        Case{{"--name", "a", "--name", "a"}, {.error = "option --name is given twice", .name = "a"}},
        // A flag twice reads as if it meant more than once: refused too.
        Case{{"--quiet", "--quiet"}, {.error = "option --quiet is given twice", .quiet = true}},
        Case{{"-h", "--help"}, {.error = "option --help is given twice", .help = true}},
        // An option that acts only with another says which.
        Case{{"--lossless"}, {.error = "option --lossless needs --name", .lossless = true}},
        Case{{"--lossless", "--name=a"}, {.name = "a", .lossless = true}},
        Case{{"--count=1"}, {.error = "option --count needs --name, --size or --seed", .count = 1}},
        Case{{"--seed=2", "--count=1"}, {.seed = 2, .count = 1}}, Case{{"--count=1", "-h"}, {.count = 1, .help = true}},
        // Numbers are decimal digits alone.
        Case{{"--seed", "0x10"}, {.error = "option --seed needs a number from 0 to 4294967295, not '0x10'"}},
        Case{{"--seed", "1e3"}, {.error = "option --seed needs a number from 0 to 4294967295, not '1e3'"}},
        // A value with a control character is shown escaped, on one line.
        Case{{"--name=", "x"}, {.error = "option --name needs a file name, not ''"}},
        Case{{"--seed", "1\n2"}, {.error = "option --seed needs a number from 0 to 4294967295, not $'1\\n2'"}},
        Case{{"--bo\x1bgus"}, {.error = "unknown option $'--bo\\x1bgus' (see --help)"}},
        Case{{"fi'le\t"}, {.error = "$'fi\\'le\\t' is no option (see --help)"}},
        // The first mistake is the one named.
        Case{{"--seed", "x", "--bogus"}, {.error = "option --seed needs a number from 0 to 4294967295, not 'x'"}}));

TEST(CommandLine, OperandsAreKeptAndDoubleDashEndsTheOptions) {
  const auto operands = CommandLine::Others::kOperands;
  // Operands may stand before, between and after the options and keep their order. A lone "-"
  // counts as an operand.
  EXPECT_EQ(Parse({"a", "--quiet", "-", "b"}, operands), (Outcome{.quiet = true, .others = {"a", "-", "b"}}));
  // The first "--" is dropped and ends the options; the second one comes after that and is an
  // operand like the rest.
  EXPECT_EQ(Parse({"--", "--quiet", "-h", "--"}, operands), (Outcome{.others = {"--quiet", "-h", "--"}}));
  // Where operands are refused, "--" has no special meaning and is itself the first mistake, ahead
  // of -x.
  EXPECT_EQ(Parse({"--", "-x"}).error, "unknown option '--' (see --help)");
  EXPECT_EQ(Parse({"a", "--bogus"}, operands).error, "unknown option '--bogus' (see --help)");
}

// A program that goes on without the arguments that are no options still
// refuses an option it does not know, such as a typo.
TEST(CommandLine, IgnoredArgumentsAreKeptWholeAndUnknownOptionsRefused) {
  const auto ignored = CommandLine::Others::kIgnored;
  // --seed=5 and -h are acted on and left out of the list. The "--" is dropped too, and only
  // because --bogus and -x stand behind it are they kept and not refused.
  EXPECT_EQ(Parse({"file", "--seed=5", "-", "-h", "--", "--bogus", "-x"}, ignored),
            (Outcome{.seed = 5, .help = true, .others = {"file", "-", "--bogus", "-x"}}));
  // The mistake is the misspelt option; "file" before it is merely ignored, and "2" is not reached
  // as its value.
  EXPECT_EQ(Parse({"file", "--spede", "2"}, ignored).error, "unknown option '--spede' (see --help)");
  EXPECT_EQ(Parse({"-x"}, ignored).error, "unknown option '-x' (see --help)");
  EXPECT_EQ(Parse({"--seed", "x"}, ignored).error, "option --seed needs a number from 0 to 4294967295, not 'x'");
}

TEST(CommandLine, GivenTellsWhichOptionsWereThere) {
  bool flag = false;
  std::string text;
  CommandLine line;
  line.Flag("--flag", flag).Text("--text", "a name", text);
  const char* argv[] = {"program", "--text=x"};
  std::string error;
  // Stops the test when parsing fails, since the answers of Given would then tell nothing. The 2
  // must match the length of argv.
  ASSERT_TRUE(line.Parse(2, argv, error)) << error;
  EXPECT_TRUE(line.Given("--text"));
  EXPECT_FALSE(line.Given("--flag"));
  // A name that was never declared answers false, just like a declared option that was not on the
  // line.
  EXPECT_FALSE(line.Given("--unknown"));
}

TEST(OptionValues, SizesFollowEachProgramsRule) {
  struct SizeCase {
    std::string text;
    SizeRule rule;
    int width;  // 0: refused
  };
  // Each refused pair breaks one rule. 3848x2886 is 4:3 and 3848 is 481 * 8, but it exceeds 3840;
  // 316x237 is 4:3 but too small. 340x255 fails only on the step of 8, as the same size under a
  // step of 1 shows. 640x400 is not 4:3, and a capital X does not separate the numbers.
  const SizeCase cases[] = {
      {"320x240", {320, 3840, 8}, 320}, {"3840x2880", {320, 3840, 8}, 3840}, {"3848x2886", {320, 3840, 8}, 0},
      {"316x237", {320, 3840, 8}, 0},   {"400x300", {320, 3840, 8}, 400},    {"340x255", {320, 3840, 8}, 0},
      {"340x255", {320, 3840, 1}, 340}, {"640x400", {320, 3840, 1}, 0},      {"640X480", {320, 3840, 1}, 0},
      {"x", {320, 3840, 1}, 0},         {"640x", {320, 3840, 1}, 0},         {"640x480x1", {320, 3840, 1}, 0},
      {" 640x480", {320, 3840, 1}, 0},  {"+640x480", {320, 3840, 1}, 0},
  };
  for (const SizeCase& c : cases) {
    FrameSize size;
    EXPECT_EQ(ParseSize(c.text, c.rule, size), c.width != 0) << c.text;
    if (c.width) {
      EXPECT_EQ(size.width, c.width) << c.text;
      // Dividing first loses nothing here, because the accepted widths in the table are multiples
      // of 4: 340 / 4 * 3 = 255.
      EXPECT_EQ(size.height, c.width / 4 * 3) << c.text;
    }
  }
  // With a step of 1 the text leaves out the "W a multiple of" part that the --size error carries.
  EXPECT_EQ(DescribeSizes({320, 3840, 1}), "a 4:3 size WxH from 320x240 to 3840x2880");
}

TEST(OptionValues, NumbersAreDecimalDigitsUpToTheirMaximum) {
  uint64_t n = 0;
  EXPECT_TRUE(ParseNumber("18446744073709551615", UINT64_MAX, n));
  EXPECT_EQ(n, UINT64_MAX);
  // One more than the largest 64-bit value. It would wrap to 0 and pass a plain comparison with
  // the maximum, so overflow has to be caught while the digits are read.
  EXPECT_FALSE(ParseNumber("18446744073709551616", UINT64_MAX, n));
  EXPECT_TRUE(ParseNumber("007", 7, n));
  EXPECT_EQ(n, 7u);
  // "8" is well formed and fails only because the maximum is 7; the others are refused for their
  // form.
  for (const char* bad : {"8", "", " 1", "1 ", "+1", "0x1", "1e3"}) EXPECT_FALSE(ParseNumber(bad, 7, n)) << bad;
  // The form with two limits takes the minimum first, and both ends of the range are allowed.
  EXPECT_FALSE(ParseNumber("0", 1, 7, n));
  EXPECT_TRUE(ParseNumber("1", 1, 7, n));
}

// Decimal numbers and times are read by the same digits as whole numbers:
// no sign, exponent, hex, infinity or locale's comma.
TEST(OptionValues, DecimalsAndTimesAreDigitsAlone) {
  struct ValueCase {
    std::string text;
    double want;  // -1: refused
  };
  // The limit is 8 and included, so 8 passes and 8.5 does not. Leading zeros are fine, but a point
  // needs digits on both sides.
  const ValueCase decimals[] = {
      {"0", 0},      {"1", 1},    {"0.25", 0.25}, {"007.50", 7.5}, {"8", 8},   {"8.5", -1}, {"0x1", -1},
      {"0x1p0", -1}, {"1e0", -1}, {"-0", -1},     {"+1", -1},      {".5", -1}, {"5.", -1},  {"", -1},
      {"inf", -1},   {"nan", -1}, {"0,5", -1},    {"1.2.3", -1},   {" 1", -1},
  };
  for (const ValueCase& c : decimals) {
    double value = -1;
    EXPECT_EQ(ParseDecimal(c.text, 8, value), c.want >= 0) << c.text;
    if (c.want >= 0) {
      // Exact comparison works because the accepted values, such as 0.25 and 7.5, have exact
      // binary forms.
      EXPECT_EQ(value, c.want) << c.text;
    }
  }
  // 1:02:03 is 3600 + 120 + 3 = 3723. The leading field may run past 59, so 1440:00 is 86400, but
  // a field behind a colon has exactly two digits and stays below 60: 1:5, 1:030 and 1:60:00 are
  // refused. The limit of 86400 is included, and 24:00:00.001 is just past it.
  const ValueCase times[] = {
      {"90", 90},      {"12.5", 12.5},    {"1:30", 90},        {"01:30", 90},      {"1:30.250", 90.25},
      {"0:00", 0},     {"1:02:03", 3723}, {"24:00:00", 86400}, {"1440:00", 86400}, {"24:00:00.001", -1},
      {"86400.5", -1}, {"1:5", -1},       {"1:60", -1},        {"1:99", -1},       {"1:030", -1},
      {"1:30.", -1},   {":30", -1},       {"1:", -1},          {"1:2:03", -1},     {"1:60:00", -1},
      {"1::30", -1},   {"-1:30", -1},     {"1:3a", -1},        {"0x10", -1},       {"", -1},
  };
  for (const ValueCase& c : times) {
    double seconds = -1;
    EXPECT_EQ(ParseTime(c.text, 86400, seconds), c.want >= 0) << c.text;
    if (c.want >= 0) {
      EXPECT_DOUBLE_EQ(seconds, c.want) << c.text;
    }
  }
}

}  // namespace
