#pragma once

#include <cstdint>
#include <span>

#include "picture/picture.h"

// Small drawing helpers shared by the pictures.

double Clamp01(double t);

// Blends from a to b as t goes from 0 to 1.
Rgb Mix(Rgb a, Rgb b, double t);

struct Stop {
  double at;
  Rgb colour;
};

// Piecewise-linear colour ramp through stops sorted by position.
Rgb Ramp(std::span<const Stop> stops, double t);

// Well-mixed bits from two numbers, for repeatable scattering.
uint32_t Hash(uint32_t a, uint32_t b);

// Smooth 1-D value noise in 0..1.
double Noise(double x, uint32_t seed);

struct Point {
  double x, y;
};

// A line with round ends, clipped to the picture.
void Line(Picture& p, Point a, Point b, double width, uint8_t index);

void FillPolygon(Picture& p, std::span<const Point> corners, uint8_t index);
