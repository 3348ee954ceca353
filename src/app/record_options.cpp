/*
 * Turns the command line into a RecordOptions in one pass from left to right. Each argument is
 * split into a name and a value, the name is looked up among the options that take one, and the
 * value is checked before it is stored. The first bad argument ends the pass with a one-line
 * reason in error, and what was stored before it stays in options.
 */
#include "app/record_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char kRecordUsage[] =
    "usage: mudpinwheel-record [options]\n"
    "Plays the show on the virtual clock without a window, reading the picture\n"
    "files from the current folder; the exit status is the show's.\n"
    "  --seed N        start the random generator at N instead of the clock\n"
    "  --trace FILE    write the machine trace\n"
    "  --frames DIR    every displayed frame as DIR/NNNNNN.png (and DIR/end.png)\n"
    "  --screens DIR   every frame's video memory as DIR/NNNNNN.png or .txt\n"
    "  --first K       write frames and screens from retrace K on\n"
    "  --last K        write frames and screens up to retrace K\n"
    "  --break-at MS   a break request at that virtual time, in milliseconds\n"
    "  --help          this text\n";

namespace {

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  // strtoull would skip leading spaces and take a sign, even turning "-1" into a huge number, so
  // only plain digits get through to it.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoull leaves errno alone on success, so an old ERANGE would look like an overflow. With max
  // at UINT64_MAX, errno is the one sign of overflow, since the clamped result is not above max.
  errno = 0;
  unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || n > max) return false;
  value = n;
  return true;
}

}  // namespace

bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i], value;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a bad argument behind --help still makes the call fail.
      options.help = true;
      continue;
    }
    size_t equals = name.find('=');
    bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      // The split is at the first '=', so --trace=a=b gives the name --trace and the value a=b.
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    static const char* const kTakesValue[] = {"--seed", "--trace", "--frames", "--screens",
                                              "--first", "--last", "--break-at"};
    bool known = false;
    for (const char* option : kTakesValue) known = known || name == option;
    if (!known) {
      error = "unknown option '" + name + "' (see --help)";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = "option " + name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like: "--trace --seed" traces to a file named
      // --seed.
      value = argv[++i];
    }
    uint64_t number = 0;
    bool numeric = name == "--seed" || name == "--first" || name == "--last" || name == "--break-at";
    uint64_t max = name == "--seed" ? UINT32_MAX : name == "--break-at" ? 86400000ull : UINT64_MAX;
    if (numeric && !ParseNumber(value, max, number)) {
      error = "option " + name + " needs a decimal number" + (name == "--seed" ? " below 2^32" : "") + ", not '" + value + "'";
      return false;
    }
    if (!numeric && value.empty()) {
      error = "option " + name + " needs a non-empty value";
      return false;
    }
    if (name == "--seed") options.seed = uint32_t(number);
    else if (name == "--trace") options.traceFile = value;
    else if (name == "--frames") options.framesDir = value;
    else if (name == "--screens") options.screensDir = value;
    else if (name == "--first") options.first = number;
    else if (name == "--last") options.last = number;
    else options.breakAtMs = number;
  }
  return true;
}
