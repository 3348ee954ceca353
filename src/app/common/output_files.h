// Opening the recorder's output files so that nothing else is touched: no
// wait on a named pipe or device, and temporary files that are the
// program's own.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

// Opens `path` for writing, created if missing, without waiting on a named
// pipe or a device: a regular file is emptied, anything else (a terminal,
// /dev/null, a pipe something reads) is written as it is. `ordinaryOnly`:
// only a regular file, never through a symbolic link. Returns the file
// descriptor (close-on-exec), or -1 with a one-line reason in `error`.
int OpenOutput(const std::string& path, bool ordinaryOnly, std::string& error);
// A frame's or a screen's file: OpenOutput's ordinary file as a stream, or
// nullptr.
std::FILE* OpenOutputStream(const std::string& path);

// A file this program created, under a name nobody else had: removed when
// destroyed unless kept or renamed. Only while the name still leads to the
// file made here is it removed or renamed; whatever else is there then is
// left as it is.
class TemporaryFile {
 public:
  // Creates the file `pattern` names with its last "XXXXXX" made unique,
  // exclusively (never through an existing name), with the permissions of a
  // new file. Throws OutputFailure.
  explicit TemporaryFile(const std::string& pattern);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Renames it to `target`. Throws OutputFailure.
  void RenameTo(const std::string& target);
  void Keep() { done_ = true; }
  void Remove();

 private:
  bool StillOurs() const;

  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool done_ = false;  // kept, renamed or removed
};
