// The run-time's real-number rounding: to the nearest integer, halves away from zero.
#pragma once
#include <cmath>

inline long RoundHalfAway(double x) { return std::lround(x); }
