// An image fitted to the show's screen: 320x200 pixels on a 4:3 screen, so
// each pixel is 1.2 times as tall as it is wide.
#pragma once
#include <vector>

#include "convert/image_file.h"
#include "picture/picture.h"

// How an image that is not 4:3 is fitted to the screen.
enum class Fit { kCover, kContain, kStretch };

struct FittedImage {
  std::vector<Rgb> pixels;      // 320x200, top row first
  bool usesBackground = false;  // bars or see-through parts show the background colour
  bool upscaled = false;        // the image had fewer pixels than it covers on screen
};

// Composites the image on `background`, then scales it by area averaging to
// fit the screen as `fit` says; contain fills the bars with `background`. An
// image of exactly 320x200 is taken pixel for pixel whatever the fit.
FittedImage FitToScreen(const RgbaImage& image, Fit fit, Rgb background);
