// The notice, at the start, that the show will stop at a picture it cannot
// read: which file, in which folder, and how to make a set.
#pragma once
#include <string>

#include "app/common/timeline.h"

// Empty when the show does not end with a run-time error. `folder` names
// the current folder, where the pictures are read (empty: its path); `help`
// says how to make or choose a set of pictures.
std::string MissingPictureNotice(const ShowTimeline& timeline, const std::string& folder, const std::string& help);
