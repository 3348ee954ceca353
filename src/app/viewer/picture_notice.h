// The notice, at the start, that the show will stop at a picture it cannot
// read: which file, in which folder, and how to make a set.
#pragma once
#include <string>

#include "app/common/timeline.h"

// Empty when the show does not end with a run-time error. `help` says how
// to make or choose a set of pictures.
std::string MissingPictureNotice(const ShowTimeline& timeline, const std::string& help);
