/*
 * Checks option values strictly and writes the result only once the whole text has passed, so a
 * failed parse leaves the caller's variable as it was.
 */
#include "app/common/option_values.h"

#include <cerrno>
#include <cstdlib>

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  // Checked first because strtoull alone would skip leading spaces and accept a sign, turning "-1"
  // into a huge number.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || n > max) return false;
  value = n;
  return true;
}

bool ParseSize(const std::string& text, const SizeRule& rule, FrameSize& size) {
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), uint64_t(rule.maxWidth), w) ||
      !ParseNumber(text.substr(x + 1), uint64_t(rule.maxWidth), h)) {
    return false;
  }
  // The ratio is tested without division, so nothing is rounded: 640x480 passes, as 480 * 4 and
  // 640 * 3 are both 1920.
  if (w < uint64_t(rule.minWidth) || w % uint64_t(rule.widthStep) != 0 || h * 4 != w * 3) return false;
  size = {int(w), int(h)};
  return true;
}

std::string DescribeSizes(const SizeRule& rule) {
  auto size = [](int width) { return std::to_string(width) + "x" + std::to_string(width / 4 * 3); };
  std::string text = "a 4:3 size WxH from " + size(rule.minWidth) + " to " + size(rule.maxWidth);
  if (rule.widthStep > 1) text += ", W a multiple of " + std::to_string(rule.widthStep);
  return text;
}
