/*
 * Hands a file to the program one byte at a time out of a small block. Open settles on one source,
 * a cached file or a descriptor; Read takes from the block and calls Fill once it is used up; Fill
 * charges the machine's time before it fetches.
 */
#include "machine/dos/byte_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "machine/clock/work_time.h"
#include "machine/dos/host_files.h"
#include "machine/state/trace.h"

namespace {

constexpr uint8_t kEndOfFileByte = 26;
constexpr int kWaitSliceMs = 100;

// A device with no data yet: the host may end the program meanwhile.
void WaitUntilReadable(int fd) {
  if (const HostCallback& whileBlocked = Host().whileBlocked) whileBlocked();
  pollfd ready = {fd, POLLIN, 0};
  ::poll(&ready, 1, kWaitSliceMs);
}

}  // namespace

ByteReader::~ByteReader() { Close(); }

void ByteReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // The cached file belongs to the cache, so the pointer is dropped, not freed.
  cached_ = nullptr;
}

uint16_t ByteReader::Open(const std::string& name) {
  Close();
  size_ = position_ = 0;
  offset_ = 0;
  atEnd_ = false;
  bool regular;
  const uint16_t code = Host().files ? Host().files->Open(name, cached_, fd_) : OpenHostFile(name, fd_, regular);
  Trace("open %s %u", name.c_str(), code);
  return code;
}

void ByteReader::SpendDiskTime() {
  const PcProfile* pc = CurrentState().pc.profile;
  if (!pc || pc->cpuMegahertz == 0) return;
  const DiskCosts& disk = pc->disk;
  constexpr size_t kSectorSize = 512;
  // With full 128-byte blocks, offsets 0 and 512 are charged while 128, 256 and 384 cost nothing
  // here.
  if (offset_ % kSectorSize) return;  // in DOS's sector buffer already
  const size_t sector = offset_ / kSectorSize;
  double ns = disk.sectorNs;
  if (sector == 0) ns += disk.openNs;
  else if (sector % disk.sectorsPerTrack == 0) ns += disk.trackNs;
  SpendNanoseconds(ns);
}

uint16_t ByteReader::Fill() {
  SpendWork(Work::kDosBlockRead);
  SpendDiskTime();
  size_t n = 0;
  if (cached_) {
    // A failure leaves the block used up and atEnd_ false, so the next Read tries again.
    if (uint16_t code = cached_->Read(offset_, buffer_, sizeof buffer_, n)) return code;
  } else {
    ssize_t got;
    while ((got = ::read(fd_, buffer_, sizeof buffer_)) < 0 && (errno == EAGAIN || errno == EINTR)) {
      WaitUntilReadable(fd_);
    }
    if (got < 0) return DosErrorCode(errno);
    n = size_t(got);
  }
  offset_ += n;
  size_ = unsigned(n);
  position_ = 0;
  atEnd_ = n == 0;
  return 0;
}

uint16_t ByteReader::Read(uint8_t& value) {
  if (fd_ < 0 && !cached_) return 103;  // file not open
  SpendWork(Work::kByteTaken);
  if (position_ == size_ && !atEnd_) {
    if (uint16_t code = Fill()) return code;
  }
  // Past the end this repeats with code 0, so a caller can't tell it from a stored 26.
  value = position_ < size_ ? buffer_[position_++] : kEndOfFileByte;
  return 0;
}
