// The path of one of our programs, found beside the test program running:
// every program is built into the same folder. A path known only when the
// test runs, not one compiled in, keeps the tests' objects the same in every
// build folder, so that the compiler's cache serves any clone.
#pragma once
#include <filesystem>
#include <string>

inline std::string BuiltProgram(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}
