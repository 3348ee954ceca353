/*
 * Reads a command line against a table of rows, each holding an option's name, the wording of a
 * good value and a function that stores it. Rows are added first, then Parse looks up each long
 * option and hands its value to the row's function. An argument with no row goes to Other, which
 * keeps or refuses it by the policy given at construction. Targets are written as Parse goes, so
 * options before a mistake have already taken effect.
 */
#include "app/common/command_line.h"

#include <utility>

// Both flags are bound to this object's own members, so the rows of a copy would still write to
// the original.
CommandLine::CommandLine(Others others) : others_(others) {
  Flag("--help", help_);
  Flag("--version", version_);
}

CommandLine& CommandLine::Flag(const std::string& name, bool& given) {
  rows_.push_back({name, "", [&given](const std::string&) { return given = true; }});
  return *this;
}

CommandLine& CommandLine::Value(const std::string& name, std::string wanted, Take take) {
  rows_.push_back({name, std::move(wanted), std::move(take)});
  return *this;
}

CommandLine& CommandLine::Text(const std::string& name, std::string wanted, std::string& target) {
  return Value(name, std::move(wanted), [&target](const std::string& text) {
    target = text;
    return !text.empty();
  });
}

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
bool CommandLine::Other(const std::string& argument, std::string& error) {
  // A lone "-" is not an option, so kOperands keeps it as an operand.
  const bool option = argument.size() > 1 && argument[0] == '-';
  if (others_ == Others::kIgnored) {
    ignored_.push_back(argument);
  } else if (option) {
    // The name is cut at '=': --sise=3 is reported as --sise, and without '=' substr keeps the
    // whole argument.
    error = "unknown option '" + argument.substr(0, argument.find('=')) + "' (see --help)";
  } else if (others_ == Others::kOperands) {
    operands_.push_back(argument);
  } else {
    error = "'" + argument + "' is no option (see --help)";
  }
  return error.empty();
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
  error.clear();
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (optionsEnded) {
      operands_.push_back(argument);
      continue;
    }
    if (argument == "--" && others_ == Others::kOperands) {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h") argument = "--help";
    if (argument == "-V") argument = "--version";
    const bool longOption = argument.size() > 2 && argument.compare(0, 2, "--") == 0;
    const size_t equals = longOption ? argument.find('=') : std::string::npos;
    Row* row = longOption ? Find(argument.substr(0, equals)) : nullptr;
    if (!row) {
      if (!Other(argument, error)) return false;
      continue;
    }
    const std::string option = "option " + row->name;
    std::string value;
    if (equals != std::string::npos) {
      // "--name=" gives an empty value, which still goes to the row's take to accept or refuse.
      value = argument.substr(equals + 1);
      if (row->wanted.empty()) {
        error = option + " takes no value";
        return false;
      }
    } else if (!row->wanted.empty()) {
      if (i + 1 >= argc) {
        error = option + " needs a value: " + row->wanted;
        return false;
      }
      // The next argument is the value even if it starts with a dash, so an option's name can be
      // consumed here.
      value = argv[++i];
    }
    if (row->given && !row->wanted.empty()) {
      error = option + " is given twice";
      return false;
    }
    if (!row->take(value)) {
      error = option + " needs " + row->wanted + ", not '" + value + "'";
      return false;
    }
    row->given = true;
  }
  return true;
}
