/*
 * Turns a command line into values in the caller's own variables. Options are registered first,
 * each as a row with a callback that stores its value; Parse then walks the arguments, sends each
 * known option through TakeOption and the rest to Other, and checks dependencies between options
 * last. The rows hold references to the caller's targets, so those must outlive Parse. A row's
 * `given` mark is never cleared here, so one object reads one command line.
 */
#include "app/common/command_line.h"

#include <utility>

#include "app/common/shown_text.h"

std::string CommandLine::Rule(const std::string& option, const std::string& value) {
  return "A value follows its option as the next argument or after = (" + option + " " + value + " or\n" + option +
         "=" + value +
         "). Each option is given at most once, a flag too; an unknown\n"
         "option, or one that acts only with another that is missing, is refused\n"
         "with status 64.\n";
}

// The two rows refer to this object's own members: in a copy, the callbacks would still set the
// original's.
CommandLine::CommandLine(Others others) : others_(others) {
  Flag("--help", help_);
  Flag("--version", version_);
}

CommandLine& CommandLine::Flag(const std::string& name, bool& given) {
  // The empty `wanted` marks the row as a flag; the assignment yields true, so a flag's take never
  // fails.
  rows_.push_back({name, "", [&given](const std::string&) { return given = true; }});
  return *this;
}

CommandLine& CommandLine::Value(const std::string& name, std::string wanted, Take take) {
  rows_.push_back({name, std::move(wanted), std::move(take)});
  return *this;
}

CommandLine& CommandLine::Text(const std::string& name, std::string wanted, std::string& target) {
  return Value(name, std::move(wanted), [&target](const std::string& text) {
    // Assigned before the check, so a refused `--name=` leaves the target empty.
    target = text;
    return !text.empty();
  });
}

CommandLine& CommandLine::Needs(const std::string& name, std::vector<std::string> others) {
  needs_.push_back({name, std::move(others)});
  return *this;
}

// Matches whole names only, no abbreviations. The pointer goes into rows_, so registering another
// option may invalidate it.
CommandLine::Row* CommandLine::Find(const std::string& name) {
  for (Row& row : rows_) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool CommandLine::Given(const std::string& name) const {
  for (const Row& row : rows_) {
    if (row.name == name) return row.given;
  }
  return false;
}

// An argument that is no option, or an option nobody knows.
bool CommandLine::Other(const std::string& argument, bool option, std::string& error) {
  if (option) {
    error = "unknown option " + Quoted(argument.substr(0, argument.find('='))) + " (see --help)";
  } else if (others_ == Others::kIgnored) {
    ignored_.push_back(argument);
  } else if (others_ == Others::kOperands) {
    operands_.push_back(argument);
  } else {
    error = Quoted(argument) + " is no option (see --help)";
  }
  // Parse cleared `error` beforehand, so text in it means a refusal.
  return error.empty();
}

// The option argv[i] names `row`, its value after `equals` or in the next argument.
bool CommandLine::TakeOption(Row& row, int& i, int argc, const char* const* argv, size_t equals, std::string& error) {
  const std::string option = "option " + row.name;
  std::string value;
  if (equals != std::string::npos) {
    value = std::string(argv[i]).substr(equals + 1);
    if (row.wanted.empty()) {
      error = option + " takes no value";
      return false;
    }
  } else if (!row.wanted.empty()) {
    if (i + 1 >= argc) {
      error = option + " needs a value: " + row.wanted;
      return false;
    }
    // Moves Parse's index past the value too. Whatever comes next is taken, even if it starts with
    // a dash.
    value = argv[++i];
  }
  // A second value would silently win over the first, and a second flag
  // reads as if it meant something more.
  if (row.given) {
    error = option + " is given twice";
    return false;
  }
  if (!row.take(value)) {
    error = option + " needs " + row.wanted + ", not " + Quoted(value);
    return false;
  }
  row.given = true;
  return true;
}

bool CommandLine::CheckNeeds(std::string& error) const {
  for (const Need& need : needs_) {
    bool met = false;
    std::string wanted;
    for (size_t k = 0; k < need.others.size(); ++k) {
      met = met || Given(need.others[k]);
      // Three names a, b, c become "a, b or c".
      wanted += (k == 0 ? "" : k + 1 == need.others.size() ? " or " : ", ") + need.others[k];
    }
    if (Given(need.name) && !met) {
      error = "option " + need.name + " needs " + wanted;
      return false;
    }
  }
  return true;
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
  error.clear();
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Where other arguments are refused, "--" falls through and is reported as an unknown option.
    if (!optionsEnded && argument == "--" && others_ != Others::kRefused) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is no option and goes the way of operands.
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (option && argument == "-h") argument = "--help";
    if (option && argument == "-V") argument = "--version";
    const bool longOption = option && argument.size() > 2 && argument.compare(0, 2, "--") == 0;
    // For "--seed=5" `equals` is 6: Find gets "--seed" and the value is "5".
    const size_t equals = longOption ? argument.find('=') : std::string::npos;
    Row* row = longOption ? Find(argument.substr(0, equals)) : nullptr;
    if (!row) {
      if (!Other(argument, option, error)) return false;
      continue;
    }
    // Values stored before a mistake stay stored. A mistake after --help still fails.
    if (!TakeOption(*row, i, argc, argv, equals, error)) return false;
  }
  // Help and version are what was asked for: nothing else is looked at.
  return help_ || version_ || CheckNeeds(error);
}
