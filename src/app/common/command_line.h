// A program's options, one row each, and the reading of a command line by
// them: `--name value` or `--name=value`, -h/--help and -V/--version in
// every program, and one rule for all: every option at most once (a flag
// too), an unknown option refused, an option that acts only on another's
// output refused without it, and one wording for each kind of mistake.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/option_values.h"

class CommandLine {
 public:
  // Stores an option's value; false when the value is not one the option takes.
  using Take = std::function<bool(const std::string& value)>;

  // What becomes of the arguments that are not options; "--" ends the
  // options, and what follows it is such an argument.
  enum class Others {
    kRefused,   // a mistake
    kOperands,  // operands, such as files and folders
    kIgnored,   // kept in Ignored(), for a program that goes on without them
  };

  explicit CommandLine(Others others = Others::kRefused);

  // An option without a value: sets `given`.
  CommandLine& Flag(const std::string& name, bool& given);
  // An option with a value, taken by `take`; `wanted` says what a good value
  // is ("cover, contain or stretch").
  CommandLine& Value(const std::string& name, std::string wanted, Take take);
  // A value that is any non-empty text: a file or folder name.
  CommandLine& Text(const std::string& name, std::string wanted, std::string& target);
  // A whole number from `min` (or 0) to `max`, into a number or an optional number.
  template <class T>
  CommandLine& Number(const std::string& name, uint64_t min, uint64_t max, T& target);
  template <class T>
  CommandLine& Number(const std::string& name, uint64_t max, T& target) {
    return Number(name, 0, max, target);
  }
  // `name`, given, needs one of `others` given too: it acts on their output
  // alone ("option --lossless needs --video").
  CommandLine& Needs(const std::string& name, std::vector<std::string> others);

  // Reads argv[1] to argv[argc - 1]. At the first mistake returns false with
  // a one-line message in `error`.
  bool Parse(int argc, const char* const* argv, std::string& error);

  bool Help() const { return help_; }
  bool Version() const { return version_; }
  // Whether the option `name` was on the command line.
  bool Given(const std::string& name) const;
  const std::vector<std::string>& Operands() const { return operands_; }
  const std::vector<std::string>& Ignored() const { return ignored_; }

  // The rule, in words, for a program's --help, shown with one of its
  // options and a value ("--seed", "5").
  static std::string Rule(const std::string& option, const std::string& value);

 private:
  struct Row {
    std::string name;
    std::string wanted;  // empty: a flag
    Take take;
    bool given = false;
  };
  struct Need {
    std::string name;
    std::vector<std::string> others;
  };
  Row* Find(const std::string& name);
  bool Other(const std::string& argument, bool option, std::string& error);
  bool TakeOption(Row& row, int& i, int argc, const char* const* argv, size_t equals, std::string& error);
  bool CheckNeeds(std::string& error) const;

  Others others_;
  std::vector<Row> rows_;
  std::vector<Need> needs_;
  bool help_ = false, version_ = false;
  std::vector<std::string> operands_, ignored_;
};

template <class T>
CommandLine& CommandLine::Number(const std::string& name, uint64_t min, uint64_t max, T& target) {
  const std::string wanted = "a number from " + std::to_string(min) + " to " + std::to_string(max);
  return Value(name, wanted, [min, max, &target](const std::string& text) {
    uint64_t number = 0;
    if (!ParseNumber(text, min, max, number)) return false;
    if constexpr (requires { target.value(); }) {
      target = static_cast<typename T::value_type>(number);
    } else {
      target = static_cast<T>(number);
    }
    return true;
  });
}
