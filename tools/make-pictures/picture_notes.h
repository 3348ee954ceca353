// What a user should know about a picture that does not look as they may
// expect: said in a note, the picture is written all the same.
#pragma once
#include <optional>
#include <string>

#include "picture/picture.h"

// The pulse scene turns colour 0 red: when it covers under 2 % of the
// picture made from `image`, the scene looks as if nothing happened.
std::optional<std::string> PulseColourNote(const Picture& picture, const std::string& image);

// The show takes any file by the byte positions of a 320x200 BMP with 8 bits
// a pixel and a full colour table: for a file that is not one, why not.
std::optional<std::string> PictureFileNote(const std::string& path);
