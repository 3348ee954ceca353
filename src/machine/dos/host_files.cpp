#include "machine/dos/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// DOS tells a missing file (2) from a missing folder on its way (3).
uint16_t OpenErrorCode(const std::string& name, int error) {
  size_t slash = name.rfind('/');
  if (error == ENOENT && slash != std::string::npos && slash > 0) {
    struct stat folder;
    if (::stat(name.substr(0, slash).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return 3;
  }
  return DosErrorCode(error);
}

}  // namespace

uint16_t DosErrorCode(int error) {
  switch (error) {
    case ENOENT: return 2;  // file not found
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;  // path not found
    case EMFILE:
    case ENFILE: return 4;  // too many open files
    case EIO: return 162;   // device failure: hardware failure
    case ENXIO:
    case ENODEV: return 152;  // device failure: drive not ready
    default: return 5;        // access denied
  }
}

uint16_t OpenHostFile(const std::string& name, int& fd, bool& regular) {
  fd = -1;
  if (name.find('\0') != std::string::npos) return 3;
  // Non-blocking, so that neither the open nor a read of a device can hang
  // (reads of regular files never wait).
  const int opened = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return OpenErrorCode(name, errno);
  struct stat info;
  uint16_t code = 0;
  if (::fstat(opened, &info) != 0) code = DosErrorCode(errno);
  else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) code = 5;
  if (code != 0) {
    ::close(opened);
    return code;
  }
  fd = opened;
  regular = S_ISREG(info.st_mode);
  return 0;
}
