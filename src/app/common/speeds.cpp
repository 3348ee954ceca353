#include "app/common/speeds.h"

#include <vector>

#include "app/common/in_words.h"

int SpeedIndex(double value) {
  for (int i = 0; i < kSpeedCount; ++i) {
    if (kSpeeds[i].value == value) return i;
  }
  return kNormalSpeed;
}

std::optional<double> FindSpeed(std::string_view text) {
  for (const Speed& speed : kSpeeds) {
    if (text == speed.name || (speed.decimal && text == speed.decimal)) return speed.value;
  }
  return std::nullopt;
}

std::string SpeedNames() {
  std::vector<std::string> names;
  for (const Speed& speed : kSpeeds) names.push_back(speed.name);
  return ListInWords(names, "or");
}
