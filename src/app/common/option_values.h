// Reading the values options take: whole numbers and 4:3 sizes.
#pragma once
#include <cstdint>
#include <string>

// Decimal digits only, at most `max`.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value);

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
