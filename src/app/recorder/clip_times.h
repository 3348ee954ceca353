// Times on the recorder's command line, as media players write them:
// seconds ("12", "12.5") or minutes and seconds ("1:02", "1:02.250"), to the
// millisecond.
#pragma once
#include <cstdint>
#include <string>

// The time in milliseconds; false unless the whole text is such a time.
bool ParseClockTime(const std::string& text, uint64_t& milliseconds);

// "1:02.250" for 62250.
std::string FormatClockTime(uint64_t milliseconds);

// What ParseClockTime takes, in words.
extern const char kClockTimeWanted[];
