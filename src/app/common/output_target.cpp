#include "app/common/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// /dev and /proc hold devices and the process's own streams (/dev/stdout
// leads to /proc/self/fd/1), never files to replace: whatever a name there
// leads to is written as it is.
bool InSystemFolder(const std::string& name) {
  char real[PATH_MAX];
  if (!::realpath(FolderOf(name).c_str(), real)) return false;
  for (const char* system : {"/dev", "/proc"}) {
    const size_t n = std::strlen(system);
    if (std::strncmp(real, system, n) == 0 && (real[n] == '\0' || real[n] == '/')) return true;
  }
  return false;
}

// Whether `name` or a link on the way from it is in a system folder.
bool LeadsToSystemFolder(std::string name) {
  for (int hop = 0; hop < 40; ++hop) {
    if (InSystemFolder(name)) return true;
    char next[PATH_MAX];
    const ssize_t n = ::readlink(name.c_str(), next, sizeof next - 1);
    if (n <= 0) return false;
    next[n] = '\0';
    name = next[0] == '/' ? std::string(next) : FolderOf(name) + "/" + next;
  }
  return false;
}

const char* Refused(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISSOCK(mode)) return "it is a socket";
  if (S_ISBLK(mode)) return "it is a block device";
  return nullptr;
}

}  // namespace

OutputTarget CheckOutputTarget(const std::string& name, const OutputRules& rules, std::string& error) {
  struct stat at;
  if (::lstat(name.c_str(), &at) != 0) {
    if (errno == ENOENT) return {};
    error = std::strerror(errno);
    return {};
  }
  OutputTarget target{OutputTarget::Kind::kFile, at.st_dev, at.st_ino};
  if (rules.onlyFree) {
    error = std::strerror(EEXIST);
    return target;
  }
  struct stat led = at;  // what the name leads to
  if (S_ISLNK(at.st_mode)) {
    if (rules.refuseLinks) {
      error = "it is a symbolic link";
      return target;
    }
    // A link that leads nowhere, or to a file, is replaced by the new file
    // (in place: followed to the file); one to a stream leads to the stream.
    if (::stat(name.c_str(), &led) != 0 || (S_ISREG(led.st_mode) && !LeadsToSystemFolder(name))) return target;
  }
  if (const char* why = Refused(led.st_mode)) {
    error = why;
    return target;
  }
  if (S_ISREG(led.st_mode) && !LeadsToSystemFolder(name)) return target;
  if (!rules.streams) {
    error = "it is not a file";
    return target;
  }
  target.kind = OutputTarget::Kind::kStream;
  return target;
}
