/*
 * Makes folders and remembers those that were not there before, so that the destructor removes no
 * folder it merely found.
 */
#include "app/recorder/output_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/common/shown_text.h"

namespace {

std::string Reason(int error) {
  switch (error) {
    case EEXIST: return "it exists and is not a folder";
    case ENOENT: return "the folder it is in does not exist";
    case ENOTDIR: return "a name on its way is not a folder";
    default: return std::strerror(error);
  }
}

}  // namespace

OutputFolders::~OutputFolders() {
  // Newest first, so a folder made inside another goes before its parent. rmdir refuses a folder
  // with files in it.
  for (auto dir = made_.rbegin(); dir != made_.rend(); ++dir) ::rmdir(dir->c_str());
}

std::string OutputFolders::Make(const std::string& dir) {
  int error = 0;
  if (::mkdir(dir.c_str(), 0777) == 0) {
    made_.push_back(dir);
    return "";
  }
  // Saved at once, as the stat call below may change errno.
  error = errno;
  struct stat info;
  if (error == EEXIST && ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "";
  return "cannot create the folder " + Shown(dir) + ": " + Reason(error);
}
