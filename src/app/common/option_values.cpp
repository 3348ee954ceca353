/*
 * Turns option text into checked values, writing the caller's variable only on success. Text goes
 * through AllDigits before the C library converts it, since strtoull and strtod alone would take
 * signs, leading spaces and more. Times and sizes are split at their colons or x, and the pieces
 * handed to ParseNumber and ParseDecimal.
 */
#include "app/common/option_values.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint64_t& value) {
  if (!AllDigits(text)) return false;
  // strtoull reports overflow through errno but never clears it, so an old ERANGE would refuse a
  // good number.
  errno = 0;
  const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || n < min || n > max) return false;
  value = n;
  return true;
}

bool ParseDecimal(const std::string& text, double max, double& value) {
  const size_t dot = text.find('.');
  // Without a dot this takes the whole text; with one, both sides need a digit, so ".5" and "5."
  // fail.
  if (!AllDigits(text.substr(0, dot))) return false;
  if (dot != std::string::npos && !AllDigits(text.substr(dot + 1))) return false;
  // Digits and at most one dot, which strtod reads as the decimal point:
  // the programs keep the "C" locale.
  const double n = std::strtod(text.c_str(), nullptr);
  if (!(n <= max)) return false;
  value = n;
  return true;
}

bool ParseTime(const std::string& text, double maxSeconds, double& seconds) {
  // The fields before the seconds, from the left: hours and minutes, or minutes.
  const size_t last = text.rfind(':');
  if (last == std::string::npos) return ParseDecimal(text, maxSeconds, seconds);
  const std::string secondsField = text.substr(last + 1);
  double s = 0;
  // "1:5" and "1:60" fail here. The s >= 60 test catches a long run of nines after "59.", which
  // rounds up to 60.
  if (secondsField.size() < 2 || secondsField[0] < '0' || secondsField[0] > '5' ||
      (secondsField.size() > 2 && secondsField[2] != '.') || !ParseDecimal(secondsField, 60, s) || s >= 60) {
    return false;
  }
  const std::string before = text.substr(0, last);
  const size_t colon = before.find(':');
  uint64_t hours = 0, minutes = 0;
  if (colon == std::string::npos) {
    // Leading minutes may pass 59: "90:00" is 5400 seconds.
    if (!ParseNumber(before, UINT32_MAX, minutes)) return false;
  } else {
    const std::string minutesField = before.substr(colon + 1);
    if (minutesField.size() != 2 || !ParseNumber(before.substr(0, colon), UINT32_MAX, hours) ||
        !ParseNumber(minutesField, 59, minutes)) {
      return false;
    }
  }
  const double total = double(hours) * 3600 + double(minutes) * 60 + s;
  if (total > maxSeconds) return false;
  seconds = total;
  return true;
}

bool ParseSize(const std::string& text, const SizeRule& rule, FrameSize& size) {
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), uint64_t(rule.maxWidth), w) ||
      !ParseNumber(text.substr(x + 1), uint64_t(rule.maxWidth), h)) {
    return false;
  }
  // Both numbers are at most maxWidth, an int, so the products cannot overflow. 640x480 passes:
  // 480 * 4 = 640 * 3 = 1920.
  if (w < uint64_t(rule.minWidth) || w % uint64_t(rule.widthStep) != 0 || h * 4 != w * 3) return false;
  size = {int(w), int(h)};
  return true;
}

std::string DescribeSizes(const SizeRule& rule) {
  // Exact only for widths divisible by 4: 320 gives 240.
  auto size = [](int width) { return std::to_string(width) + "x" + std::to_string(width / 4 * 3); };
  std::string text = "a 4:3 size WxH from " + size(rule.minWidth) + " to " + size(rule.maxWidth);
  if (rule.widthStep > 1) text += ", W a multiple of " + std::to_string(rule.widthStep);
  return text;
}
