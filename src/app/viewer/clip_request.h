// A clip of the show between the viewer's in and out marks, as the
// recorder's command line that writes it.
#pragma once
#include <string>
#include <vector>

#include "app/viewer/viewer_screen.h"

// The recorder's arguments (after its name) that write the clip to `file`.
std::vector<std::string> ClipArguments(const ClipRequest& clip, const std::string& file);
// The same as one line to type, the file's name quoted where it needs it.
std::string ClipCommand(const ClipRequest& clip, const std::string& file);
