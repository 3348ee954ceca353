// Reading the values options take, alike in every program: whole numbers,
// decimal numbers, times and 4:3 sizes. Digits are decimal only, with no
// sign, exponent or hex, so that "0x10" and "1e3" are refused everywhere.
#pragma once
#include <cstdint>
#include <string>

// Decimal digits only, from `min` to `max`.
bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint64_t& value);
inline bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  return ParseNumber(text, 0, max, value);
}

// Digits with an optional fraction ("2", "0.25"), at most `max`.
bool ParseDecimal(const std::string& text, double max, double& value);

// A time as media players write it, up to `maxSeconds`: seconds ("90",
// "12.5"), minutes and seconds ("1:30", "1:30.250") or hours too
// ("1:02:03"); a field after a colon has two digits below 60.
bool ParseTime(const std::string& text, double maxSeconds, double& seconds);
// What ParseTime takes, in words.
inline constexpr const char* kTimeWanted = "seconds or m:ss, such as 30, 12.5 or 1:30";

struct FrameSize {
  int width = 0, height = 0;
};

// Which sizes a program takes: 4:3, the width within a range and a multiple
// of a step.
struct SizeRule {
  int minWidth, maxWidth;
  int widthStep = 1;
};

// "WxH" by `rule`.
bool ParseSize(const std::string& text, const SizeRule& rule, FrameSize& size);
// What ParseSize takes, in words: "a 4:3 size WxH from 320x240 to 3840x2880".
std::string DescribeSizes(const SizeRule& rule);
