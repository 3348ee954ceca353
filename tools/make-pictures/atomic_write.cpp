/*
 * The first error met is the one returned, and after a failed write, close or rename the temporary
 * file is removed.
 */
#include "atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// A code of zero would read as success, so a failure that left errno at zero is reported as EIO.
std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

}  // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp";
  // Being in the same folder keeps the rename within one file system: "out/a.bin" is written as
  // "out/.a.bin.tmp".
  const std::filesystem::path temp = path.parent_path() / name;

  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return LastError();
  std::error_code error;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = LastError();
  // Closing flushes what is still buffered, so a full disk may show only here. The file is closed
  // after a failed write too.
  if (std::fclose(file) != 0 && !error) error = LastError();
  if (!error) std::filesystem::rename(temp, path, error);
  if (error) {
    // Kept apart so that the removal's result cannot replace the error being reported.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
  }
  return error;
}
