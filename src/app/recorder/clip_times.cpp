/*
 * Reads and writes clock times in whole milliseconds, without floating point. ParseClockTime
 * splits at the colon and leaves the seconds, with their fraction, to ParseSeconds.
 */
#include "app/recorder/clip_times.h"

#include <cstdio>

#include "app/common/option_values.h"

namespace {

// A day is more than any show lasts; it keeps the arithmetic far from overflow.
constexpr uint64_t kMaxMilliseconds = 24ull * 3600 * 1000;

// "S" or "S.f", "S.ff", "S.fff": seconds to the millisecond.
bool ParseSeconds(const std::string& text, uint64_t max, uint64_t& milliseconds) {
  const size_t dot = text.find('.');
  uint64_t whole = 0, fraction = 0;
  // Without a dot, substr takes the whole text.
  if (!ParseNumber(text.substr(0, dot), max, whole)) return false;
  if (dot != std::string::npos) {
    const std::string digits = text.substr(dot + 1);
    if (digits.empty() || digits.size() > 3 || !ParseNumber(digits, 999, fraction)) return false;
    // Scales the digits to thousandths: "12.5" reads 5, becomes 500 and gives 12500.
    for (size_t n = digits.size(); n < 3; ++n) fraction *= 10;
  }
  milliseconds = whole * 1000 + fraction;
  return true;
}

}  // namespace

const char kClockTimeWanted[] = "a time in seconds (12.5) or minutes and seconds (1:02.250)";

bool ParseClockTime(const std::string& text, uint64_t& milliseconds) {
  const size_t colon = text.find(':');
  uint64_t minutes = 0, rest = 0;
  if (colon == std::string::npos) {
    if (!ParseSeconds(text, kMaxMilliseconds / 1000, rest)) return false;
  } else {
    // Seconds of two digits after the minutes, as players show them.
    const std::string seconds = text.substr(colon + 1);
    // After a colon the seconds end at 59 and need two digits: "1:30" passes, "1:5" and "1:75" do
    // not, though "75" alone does.
    if (!ParseNumber(text.substr(0, colon), kMaxMilliseconds / 60000, minutes) || seconds.size() < 2 ||
        seconds.find(':') != std::string::npos || (seconds.size() > 2 && seconds[2] != '.') ||
        !ParseSeconds(seconds, 59, rest)) {
      return false;
    }
  }
  milliseconds = minutes * 60000 + rest;
  // The limits on each part still let "1440:59" through, which is past a day. The result is
  // already stored by then, so use it only when this returns true.
  return milliseconds <= kMaxMilliseconds;
}

std::string FormatClockTime(uint64_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu.%03llu", static_cast<unsigned long long>(milliseconds / 60000),
                static_cast<unsigned long long>(milliseconds / 1000 % 60),
                static_cast<unsigned long long>(milliseconds % 1000));
  return text;
}
