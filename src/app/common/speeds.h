// The viewer's speeds, slowest first, as multiples of the VGA's own pace:
// one list for the window's option, the viewer's keys and the page.
#pragma once
#include <iterator>
#include <string>

struct Speed {
  double value;
  const char* name;     // as the viewer shows it and the options take it: "1/4"
  const char* decimal;  // the same as a decimal, also taken; null when it is the name
};

inline constexpr Speed kSpeeds[] = {
    {0.25, "1/4", "0.25"}, {0.5, "1/2", "0.5"}, {1, "1", nullptr},
    {2, "2", nullptr},     {4, "4", nullptr},   {8, "8", nullptr},
};
inline constexpr int kSpeedCount = int(std::size(kSpeeds));
// The index of 1, the VGA's pace.
inline constexpr int kNormalSpeed = 2;
static_assert(kSpeeds[kNormalSpeed].value == 1);

// The index of the speed `value`; kNormalSpeed when it is none of them.
int SpeedIndex(double value);
// The names in words: "1/4, 1/2, 1, 2, 4 or 8".
std::string SpeedNames();
// The names with their decimals: "1/4 (or 0.25), 1/2 (or 0.5), 1, 2, 4 or 8".
std::string SpeedChoices();
