// The files a program opens, read from the host's file system once and given
// again from memory to every later open of the same name: a player that
// replays the show to seek gives each replay the files as they were the
// first time, whatever has happened to them since. What the first open or a
// read met (a missing file, a read error) is met again at the same place.
// Devices are not kept: each open reaches the device anew.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FileCache {
 public:
  // A file as far as it has been read.
  class File {
   public:
    // Up to `size` bytes from `offset` into `out`, as one read of the file
    // gives them: their count in `count` (0 at the end); returns 0 or the
    // DOS error code of the read.
    uint16_t Read(size_t offset, uint8_t* out, size_t size, size_t& count);

   private:
    friend class FileCache;
    uint16_t openError_ = 0;
    int fd_ = -1;  // open while the end has not been read
    std::vector<uint8_t> bytes_;
    uint16_t readError_ = 0;  // met by the read after bytes_
  };

  FileCache() = default;
  ~FileCache();
  FileCache(const FileCache&) = delete;
  FileCache& operator=(const FileCache&) = delete;

  // Opens `name` as DOS does; returns 0 or the DOS error code. A regular
  // file comes back in `file`; a device as a descriptor of its own in
  // `deviceFd`, for the caller to read and close.
  uint16_t Open(const std::string& name, File*& file, int& deviceFd);

 private:
  std::map<std::string, File> files_;
};
