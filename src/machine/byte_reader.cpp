#include "byte_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine.h"

namespace {

constexpr uint8_t kEndOfFileByte = 26;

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

ByteReader::~ByteReader() { Close(); }

void ByteReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint16_t ByteReader::Open(const std::string& name) {
  Close();
  size_ = position_ = 0;
  atEnd_ = false;
  uint16_t code = 0;
  // Non-blocking, so that a named pipe in the folder cannot hang the open.
  int fd = name.find('\0') == std::string::npos ? ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  struct stat info;
  if (fd < 0) {
    code = name.find('\0') == std::string::npos ? OpenErrorCode(name, errno) : 3;
  } else if (::fstat(fd, &info) != 0) {
    code = DosErrorCode(errno);
  } else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    code = 5;  // DOS opens files and devices only; a directory is access denied
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
  }
  if (code != 0 && fd >= 0) ::close(fd);
  Trace("open %s %u", name.c_str(), code);
  return code;
}

uint16_t ByteReader::Fill() {
  ssize_t n;
  do n = ::read(fd_, buffer_, sizeof buffer_);
  while (n < 0 && errno == EINTR);
  if (n < 0) return DosErrorCode(errno);
  size_ = unsigned(n);
  position_ = 0;
  atEnd_ = n == 0;
  return 0;
}

uint16_t ByteReader::Read(uint8_t& value) {
  if (fd_ < 0) return 103;  // file not open
  if (position_ == size_ && !atEnd_) {
    if (uint16_t code = Fill()) return code;
  }
  value = position_ < size_ ? buffer_[position_++] : kEndOfFileByte;
  return 0;
}
