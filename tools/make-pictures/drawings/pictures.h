#pragma once

#include <array>

#include "app/common/picture_files.h"
#include "picture/picture.h"

// Sunset over a city and lake; the skyline fills the top rows, which the
// stretch scene magnifies.
Picture DuskLake();

// Spiral blades made of smooth index runs, animated by palette rotation.
Picture Pinwheel();

// A wind pump in a muddy field under a sky of index 0, the colour that pulses.
// Index 255 is never used: the scene takes it for its words.
Picture MudWindmill();

struct PictureFile {
  const char* name;
  Picture (*make)();
};

inline constexpr std::array<PictureFile, kPictureFileCount> kBuiltInPictures{{
    {kPictureFiles[0], DuskLake},
    {kPictureFiles[1], Pinwheel},
    {kPictureFiles[2], MudWindmill},
}};
