// The pulse scene's colour 0 in a photograph: its most common hue band, all
// of which then pulses, where one colour of many would cover almost nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "picture/picture.h"

struct HueBand {
  int from = 0, to = 0;  // degrees, the band's edges (from > to around red)
  std::string name;      // "blue"
  Rgb mean{};            // the mean colour of its pixels
  double share = 0;      // of all pixels
};

// The 30-degree band of hue that holds the most of the pixels with a colour
// (greys hold none); nothing when even that one holds under a tenth of them.
std::optional<HueBand> MostCommonHueBand(const std::vector<Rgb>& pixels);
// Whether the pixel is in that band.
bool InBand(const HueBand& band, Rgb pixel);
