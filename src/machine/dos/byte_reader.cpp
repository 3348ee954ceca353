#include "machine/dos/byte_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/clock/work_time.h"
#include "machine/state/trace.h"

namespace {

constexpr uint8_t kEndOfFileByte = 26;
constexpr int kWaitSliceMs = 100;

// DOS tells a missing file (2) from a missing folder on its way (3).
uint16_t OpenErrorCode(const std::string& name, int error) {
  size_t slash = name.rfind('/');
  if (error == ENOENT && slash != std::string::npos && slash > 0) {
    struct stat folder;
    if (::stat(name.substr(0, slash).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return 3;
  }
  return DosErrorCode(error);
}

// A device with no data yet: the host may end the program meanwhile.
void WaitUntilReadable(int fd) {
  if (const HostCallback& whileBlocked = Host().whileBlocked) whileBlocked();
  pollfd ready = {fd, POLLIN, 0};
  ::poll(&ready, 1, kWaitSliceMs);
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
  // Non-blocking, so that neither the open nor a read of a device can hang
  // (reads of regular files never wait); never the process's terminal.
  const bool valid = name.find('\0') == std::string::npos;
  int fd = valid ? ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  struct stat info;
  if (fd < 0) {
    code = valid ? OpenErrorCode(name, errno) : 3;
  } else if (::fstat(fd, &info) != 0) {
    code = DosErrorCode(errno);
  } else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    code = 5;  // DOS opens files and devices only; a directory is access denied
  } else {
    fd_ = fd;
  }
  if (code != 0 && fd >= 0) ::close(fd);
  Trace("open %s %u", name.c_str(), code);
  return code;
}

uint16_t ByteReader::Fill() {
  SpendWork(Work::kDosBlockRead);
  ssize_t n;
  while ((n = ::read(fd_, buffer_, sizeof buffer_)) < 0 && (errno == EAGAIN || errno == EINTR)) WaitUntilReadable(fd_);
  if (n < 0) return DosErrorCode(errno);
  size_ = unsigned(n);
  position_ = 0;
  atEnd_ = n == 0;
  return 0;
}

uint16_t ByteReader::Read(uint8_t& value) {
  if (fd_ < 0) return 103;  // file not open
  SpendWork(Work::kByteTaken);
  if (position_ == size_ && !atEnd_) {
    if (uint16_t code = Fill()) return code;
  }
  value = position_ < size_ ? buffer_[position_++] : kEndOfFileByte;
  return 0;
}
