// Sequential byte reading of a named file, as the run-time's untyped file
// reading does: 128 bytes at a time from DOS, no text translation, and the
// value 26 for every read past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/dos/file_cache.h"

class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Opens `name` for reading, from the host's file cache when it has one;
  // returns 0 or the DOS error code (traced).
  uint16_t Open(const std::string& name);
  // The next byte in `value`; returns 0 or the DOS error code of the read.
  uint16_t Read(uint8_t& value);
  void Close();

 private:
  uint16_t Fill();
  // The disk's time for the next block: reaching the file first, then each
  // sector as the block reaches it, with a step at each new track.
  void SpendDiskTime();

  int fd_ = -1;                        // the host's file, read directly
  FileCache::File* cached_ = nullptr;  // or the file kept in the cache
  size_t offset_ = 0;                  // of the next block in the file
  uint8_t buffer_[128];
  unsigned size_ = 0, position_ = 0;
  bool atEnd_ = false;
};
