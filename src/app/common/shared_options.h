// The options that more than one program takes, read and described the same
// way in each.
#pragma once
#include <optional>
#include <string>

#include "app/common/command_line.h"
#include "app/common/option_values.h"
#include "machine/state/pc_profiles.h"

// --speed S: one of the viewer's speeds, as a decimal number or a fraction
// (0.25, 1/4, 2, 2.0).
CommandLine& AddSpeedOption(CommandLine& line, double& speed);
// --pc NAME: the period PC whose speed the work has.
CommandLine& AddPcOption(CommandLine& line, const PcProfile*& pc);
// --size WxH, a size that `rule` allows.
CommandLine& AddSizeOption(CommandLine& line, const SizeRule& rule, std::optional<FrameSize>& size);

// --pc's values in words: "instant (no time, the default), 386sx-16, ... or
// pentium-100".
std::string PcChoices();

// One row of a --help text: two spaces, the option in a column of 16, then
// `text` wrapped at 78 columns under its first line.
std::string HelpRow(const std::string& option, const std::string& text);
