/*
 * Formats a retrace count as minutes, seconds and tenths, cut off rather than rounded: 754 tenths
 * give 1:15.4.
 */
#include "app/viewer/show_clock.h"

#include <cstdio>

std::string ClockText(uint64_t retrace) {
  const uint64_t tenths = uint64_t(double(retrace) / kRetracesPerSecond * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
                static_cast<unsigned long long>(tenths / 10 % 60), static_cast<unsigned long long>(tenths % 10));
  return text;
}
