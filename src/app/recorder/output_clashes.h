// Outputs that would overwrite each other or a picture the show reads: found
// before anything is written, by where the names lead, not by how they are
// spelled.
#pragma once
#include <optional>
#include <string>

#include "app/recorder/record_options.h"

// The one-line reason the outputs clash, or nothing.
std::optional<std::string> FindOutputClash(const RecordOptions& options);
