/*
 * Finds pictures and the command that makes them by looking around the program's own folder, not
 * the current one. Both functions ask the file system afresh at each call and keep nothing between
 * calls.
 */
#include "app/window/picture_sets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "app/common/picture_files.h"
#include "app/common/process_setup.h"

namespace {

// The folder's real path when it holds the first picture file, else empty.
std::string HoldingPictures(const std::string& dir) {
  char resolved[PATH_MAX];
  struct stat info;
  if (!::realpath(dir.c_str(), resolved) ||
      ::stat((std::string(resolved) + "/" + kPictureFiles[0]).c_str(), &info) != 0) {
    return "";
  }
  return resolved;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Where a command of that name is found on the PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // An empty entry means the current folder, as in the shell. "/bin:" gives "/bin" and then ".",
  // which is why the loop still runs when at equals the size.
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > at ? dirs.substr(at, end - at) : ".";
    if (::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    at = end + 1;
  }
  return "";
}

// Device and inode together identify a file, so two paths that meet through a symbolic link
// compare equal; a path that cannot be read equals nothing.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

PictureSet FallbackPictures() {
  const std::string bin = ExecutableFolder();
  if (std::string dir = HoldingPictures(bin + "/" MUD_PICTURES_RELATIVE_DIR); !dir.empty()) return {dir, "installed"};
  // Outside a build tree the folders below could be unrelated ones that happen to have those
  // names.
  if (!Exists(bin + "/../CMakeCache.txt")) return {};
  for (const char* built : {"/../show", "/../data/pictures"}) {
    if (std::string dir = HoldingPictures(bin + built); !dir.empty()) return {dir, "built"};
  }
  return {};
}

std::string MakePicturesCommand() {
  const std::string beside = ExecutableFolder() + "/make-pictures";
  // The bare name is also the answer when no make-pictures lies beside the program.
  if (!Exists(beside) || SameFile(OnPath("make-pictures"), beside)) return "make-pictures";
  char resolved[PATH_MAX];
  return ::realpath(beside.c_str(), resolved) ? resolved : beside;
}
