/*
 * Adds the shared options to a program's command line and lays out help text for them. Each Add
 * function registers a callback that parses the value, returns whether it is acceptable and stores
 * it through a reference to the caller's variable. That variable must therefore outlive the
 * parsing.
 */
#include "app/common/shared_options.h"

#include <algorithm>
#include <cstring>

#include "app/common/speeds.h"

namespace {

constexpr size_t kOptionColumn = 16;
constexpr size_t kHelpWidth = 78;

// One of kSpeeds, as a decimal number or a fraction of whole numbers from 1
// to 8: 0.25, 1/4, 2/8, 2, 2.0.
bool ParseSpeed(const std::string& text, double& speed) {
  const size_t slash = text.find('/');
  double value = 0;
  if (slash == std::string::npos) {
    // The largest speed is the limit, taken from the end of kSpeeds, so the table has to stay
    // sorted slowest first.
    if (!ParseDecimal(text, kSpeeds[kSpeedCount - 1].value, value)) return false;
  } else {
    uint64_t over = 0, under = 0;
    if (!ParseNumber(text.substr(0, slash), 1, 8, over) || !ParseNumber(text.substr(slash + 1), 1, 8, under)) {
      return false;
    }
    value = double(over) / double(under);
  }
  for (const Speed& known : kSpeeds) {
    // Exact comparison works because the speeds are powers of two, which a double holds exactly:
    // 2/8 gives just 0.25, while 1/3 equals no entry and is refused.
    if (value == known.value) {
      speed = value;
      return true;
    }
  }
  return false;
}

}  // namespace

CommandLine& AddSpeedOption(CommandLine& line, double& speed) {
  return line.Value("--speed", SpeedChoices(), [&speed](const std::string& text) { return ParseSpeed(text, speed); });
}

CommandLine& AddPcOption(CommandLine& line, const PcProfile*& pc) {
  return line.Value("--pc", "one of " + PcProfileNames(), [&pc](const std::string& name) {
    // An unknown name also leaves `pc` null, replacing what it held before.
    pc = FindPcProfile(name);
    return pc != nullptr;
  });
}

CommandLine& AddSizeOption(CommandLine& line, const SizeRule& rule, std::optional<FrameSize>& size) {
  // `rule` is copied into the callback, while `size` stays a reference and is set only once the
  // text has parsed.
  return line.Value("--size", DescribeSizes(rule), [rule, &size](const std::string& text) {
    FrameSize parsed;
    if (!ParseSize(text, rule, parsed)) return false;
    size = parsed;
    return true;
  });
}

std::string PcChoices() {
  std::string names = PcProfileNames();
  const size_t last = names.rfind(", ");
  if (last != std::string::npos) names.replace(last, 2, " or ");
  // Inserted after the last comma was replaced, since this note holds a comma of its own. The
  // position is right only while the instant PC's name leads the list.
  return names.insert(std::strlen(InstantPc().name), " (no time, the default)");
}

std::string HelpRow(const std::string& option, const std::string& text) {
  const std::string indent(2 + kOptionColumn, ' ');
  std::string row = "  " + option;
  // Pads to column 18, or by one space when the option is too long: 20 characters make a row of 23
  // before the text.
  row.resize(std::max(row.size() + 1, indent.size()), ' ');
  size_t column = row.size();
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const size_t length = end - start;
    // The 1 is the space before the word: at column 70 a word of 7 letters still fits in 78, one
    // of 8 wraps. The first word stays beside its option whatever its length.
    if (!first && column + 1 + length > kHelpWidth) {
      row += "\n" + indent;
      column = indent.size();
    } else if (!first) {
      row += ' ';
      ++column;
    }
    row.append(text, start, length);
    column += length;
    first = false;
    start = end + 1;
  }
  return row + "\n";
}
