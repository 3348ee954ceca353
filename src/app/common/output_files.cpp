#include "app/common/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/common/output_failure.h"

namespace {

std::string Reason(int error, bool ordinaryOnly) {
  if (error == ENXIO) return "no program reads from that named pipe";
  if (error == ELOOP && ordinaryOnly) return "it is a symbolic link";
  return std::strerror(error);
}

// The permissions a file created with mode 0666 gets. Read the first time a
// temporary file is made, before the video encoder starts its threads (umask
// can only be read by setting it).
mode_t NewFileMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

}  // namespace

int OpenOutput(const std::string& path, bool ordinaryOnly, std::string& error) {
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (ordinaryOnly ? O_NOFOLLOW : 0);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    error = Reason(errno, ordinaryOnly);
    return -1;
  }
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && S_ISREG(info.st_mode)) {
    ok = ::ftruncate(fd, 0) == 0;
  } else if (ok && ordinaryOnly) {
    error = "not a regular file";
    ::close(fd);
    return -1;
  }
  // Writes may wait for a slow reader, as with any program's output.
  ok = ok && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
  if (!ok) {
    error = Reason(errno, ordinaryOnly);
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OpenOutputStream(const std::string& path) {
  std::string error;
  int fd = OpenOutput(path, true, error);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file && fd >= 0) ::close(fd);
  return file;
}

TemporaryFile::TemporaryFile(const std::string& pattern) {
  const size_t random = pattern.rfind("XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // O_CREAT | O_EXCL: a new file, never an existing name or a symbolic link.
  fd_ = ::mkostemps(name.data(), int(pattern.size() - random - 6), O_CLOEXEC);
  if (fd_ < 0) throw OutputFailure{"cannot create " + pattern + ": " + std::strerror(errno)};
  path_ = name.data();
  struct stat info;
  bool ok = ::fstat(fd_, &info) == 0;
  if (ok) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  if (!ok || ::fchmod(fd_, NewFileMode()) != 0) {
    const int error = errno;
    ::close(fd_);
    Remove();
    throw OutputFailure{"cannot create " + path_ + ": " + std::strerror(error)};
  }
}

TemporaryFile::~TemporaryFile() {
  ::close(fd_);
  if (!done_) Remove();
}

void TemporaryFile::Remove() {
  if (StillOurs()) ::unlink(path_.c_str());
  done_ = true;
}

bool TemporaryFile::StillOurs() const {
  struct stat info;
  return ::lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

void TemporaryFile::RenameTo(const std::string& target) {
  if (!StillOurs()) throw OutputFailure{"cannot rename " + path_ + " to " + target + ": it was replaced meanwhile"};
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    throw OutputFailure{"cannot rename " + path_ + " to " + target + ": " + std::strerror(errno)};
  }
  path_ = target;
  done_ = true;
}
