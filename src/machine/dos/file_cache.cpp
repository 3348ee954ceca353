/*
 * Answers opens by name from a map and lengthens each file's kept bytes only as readers ask for
 * more. All readers of a name share one descriptor and one store.
 */
#include "machine/dos/file_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "machine/dos/host_files.h"

FileCache::~FileCache() {
  for (auto& [name, file] : files_) {
    if (file.fd_ >= 0) ::close(file.fd_);
  }
}

uint16_t FileCache::Open(const std::string& name, File*& file, int& deviceFd) {
  file = nullptr;
  deviceFd = -1;
  if (auto known = files_.find(name); known != files_.end()) {
    if (known->second.openError_ == 0) file = &known->second;
    return known->second.openError_;
  }
  int fd;
  bool regular = false;
  const uint16_t code = OpenHostFile(name, fd, regular);
  if (code == 0 && !regular) {
    deviceFd = fd;
    return 0;
  }
  // A failed open is kept too, with its code. Map entries stay put as others are added, so File
  // pointers already handed out remain valid.
  File& kept = files_[name];
  kept.openError_ = code;
  kept.fd_ = fd;
  if (code == 0) file = &kept;
  return code;
}

uint16_t FileCache::File::Read(size_t offset, uint8_t* out, size_t size, size_t& count) {
  count = 0;
  if (offset >= bytes_.size() && fd_ >= 0) {
    // Read no further than asked: the file as the first reader met it.
    uint8_t block[512];
    size = std::min(size, sizeof block);
    ssize_t n;
    while ((n = ::read(fd_, block, size)) < 0 && errno == EINTR) {
    }
    if (n > 0) {
      // Appending works because the descriptor always stands at bytes_.size().
      bytes_.insert(bytes_.end(), block, block + n);
    } else {
      if (n < 0) readError_ = DosErrorCode(errno);
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (offset < bytes_.size()) {
    // With 300 bytes kept, a request for 128 at offset 256 yields 44.
    count = std::min(size, bytes_.size() - offset);
    std::copy_n(bytes_.begin() + std::ptrdiff_t(offset), count, out);
    return 0;
  }
  return offset == bytes_.size() ? readError_ : 0;
}
