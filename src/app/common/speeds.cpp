/*
 * Finds speeds by value and puts their names into words, all from kSpeeds, so a change to that
 * table reaches the messages too.
 */
#include "app/common/speeds.h"

#include <vector>

#include "app/common/in_words.h"

int SpeedIndex(double value) {
  for (int i = 0; i < kSpeedCount; ++i) {
    // Compared exactly: 0.5 gives index 1, while 0.3 matches nothing.
    if (kSpeeds[i].value == value) return i;
  }
  return kNormalSpeed;
}

std::string SpeedNames() {
  std::vector<std::string> names;
  for (const Speed& speed : kSpeeds) names.push_back(speed.name);
  return ListInWords(names, "or");
}

std::string SpeedChoices() {
  std::vector<std::string> names;
  for (const Speed& speed : kSpeeds) {
    names.push_back(speed.decimal ? std::string(speed.name) + " (or " + speed.decimal + ")" : speed.name);
  }
  return ListInWords(names, "or");
}
