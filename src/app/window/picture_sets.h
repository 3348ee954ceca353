// The sets of pictures the window plays when the current folder holds none:
// the installed set beside the program, or in a build tree the one that
// `make run` plays and the one the build made; and how to make a set, named
// as the user can run it.
#pragma once
#include <string>

struct PictureSet {
  std::string dir;   // empty: there is none
  std::string kind;  // "installed", "built"
};

// The first set there is: beside an installed program, its share folder; in
// a build tree (the program's folder beside a CMakeCache.txt), the show
// folder, then the pictures the build made.
PictureSet FallbackPictures();

// The command that makes a set: make-pictures when the one beside this
// program is the one on the PATH, else its path.
std::string MakePicturesCommand();
