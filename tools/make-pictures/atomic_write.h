#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

// Writes bytes to a temporary file beside path, then renames it over path, so
// path never holds a partly written file. Returns the error, if any.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
