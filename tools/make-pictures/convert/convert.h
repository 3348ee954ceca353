// An image of one's own made into a picture for one of the three scenes.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "convert/fit_image.h"
#include "picture/picture.h"

enum class Scene { kStretch, kCycling, kPulse };

// How images are made into pictures.
struct ConvertSettings {
  Fit fit = Fit::kCover;
  float dither = 0;                // 0 none to 1 full
  std::optional<Rgb> pulseColour;  // the pulse scene's colour 0; none: see ConvertImage
  bool noUpscale = false;          // refuse an image smaller than the screen
};

struct Converted {
  Picture picture;
  std::string summary;             // what was done for the scene, one line
  std::vector<std::string> notes;  // what the user should know about the image
};

// Loads, fits and quantizes the image, and orders its palette for the scene:
// - bars and see-through parts are colour 0 (black, or the pulse colour in
//   the pulse scene), and are composited on it;
// - the stretch scene: otherwise the darkest colour is entry 0, which the wipe
//   after the scene shows;
// - the cycling scene: the palette follows a short path through colour space
//   from the darkest colour, so neighbouring pixels get neighbouring entries;
// - the pulse scene: the pulse colour is entry 0, which pulses red; without
//   one, in an image of more colours than the palette holds (a photograph)
//   its most common hue band is, all of its pixels in the band's mean colour,
//   else its most common dark colour; entry 255, which the scene blackens for
//   its words, is left unused.
// Throws ImageError.
Converted ConvertImage(const std::string& path, Scene scene, const ConvertSettings& settings);
