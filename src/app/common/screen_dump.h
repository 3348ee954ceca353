// The recorder's dumps of video memory: what the show wrote, before scanout.
#pragma once
#include <string>

#include "app/common/output_target.h"

// Mode 13h: the 64000 bytes as an indexed PNG whose palette is the DAC.
// Text mode: the 80x25 page as text (see TextScreenDump). The file is
// PATH.png or PATH.txt, written by `rules`. Throws OutputFailure.
void WriteScreenDump(const std::string& pathWithoutExtension, const OutputRules& rules);

// 25 lines of the 80 characters of rows 1..25, 25 lines of their attributes
// in two-digit lowercase hex, then "cursor ROW COLUMN", 1-based.
std::string TextScreenDump();
