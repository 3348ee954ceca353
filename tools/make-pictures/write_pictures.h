// make-pictures' output: the three picture files as one set, and a picture
// file shown as a PNG.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "shown_picture.h"

enum class PictureSource {
  kMade,     // given: drawn or converted
  kBuiltIn,  // none given: the built-in drawing
  kKept,     // none given, and the folder holds the file: kept as it is
};

// Writes the picture files into `dir`, which is made when missing (its
// parent must exist): `made` for the first ones, and for the others the
// built-in drawings, except files that `dir` holds already, which are kept.
// All are whole on disk before the first takes its name, and a run waits for
// another's set to be in place, so two runs at once leave one set or the
// other, never a mix; a failure leaves the folder as it was. Returns where
// each of the three came from. Throws OutputFailure.
std::array<PictureSource, 3> WritePictureSet(const std::string& dir, const std::vector<Picture>& made);

// Writes the shown picture to `pngFile`: the indexed 320x200 screen, or the
// monitor's frame when it was made. `pngFile` may be /dev/stdout or a named
// pipe. Throws OutputFailure.
void WriteShownPng(const ShownPicture& shown, const std::string& pngFile);
