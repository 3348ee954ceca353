// Every output file of the programs is made here, so that writing one never
// touches anything else: a new file of the program's own, created beside its
// name and put in place when whole, or a stream written as it is.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "app/common/output_target.h"

class OutputFile {
 public:
  // The new file's name for `name`, its last component at most `longest`
  // bytes long.
  using TemporaryName = std::string (*)(const std::string& name, size_t longest);

  // Checks what `name` holds (see CheckOutputTarget) and opens what its bytes
  // go to: a new file beside it, created exclusively (never at an existing
  // name or through a link) and readable by this user alone until it is
  // placed; or the name itself, for a stream or in place. `temporary` makes
  // the new file's name from `name`, its last "XXXXXX" to be made unique
  // (by default ".NAME.XXXXXX", NAME shortened when the whole would be too
  // long for the folder). Throws OutputFailure ("cannot write NAME: why").
  explicit OutputFile(std::string name, const OutputRules& rules = {}, TemporaryName temporary = nullptr);
  // Removes a new file that was neither placed nor kept.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int Descriptor() const { return fd_.value; }
  const std::string& Name() const { return name_; }
  // Where the bytes go: the new file until it is placed, else the name.
  const std::string& Path() const { return path_; }
  bool InPlace() const { return path_ == name_; }

  // Writes all of `bytes`. Throws OutputFailure.
  void Write(std::span<const uint8_t> bytes);
  // Gives the file its name once it is whole on disk (flushed, synced, with
  // a new file's permissions): it is renamed onto the name only while that
  // holds what it was found to hold, nothing or the same file, and never
  // over anything else. In place, only flushes. Throws OutputFailure,
  // leaving the name as it was.
  void Place();
  // Leaves the new file under its own name, Path(), with a new file's
  // permissions.
  void Keep();
  // Removes the new file now, if it is still there under its own name.
  void Remove();

 private:
  friend void PlaceTogether(std::span<OutputFile* const> files);

  [[noreturn]] void Fail(const std::string& why) const;
  void OpenInPlace(OutputTarget::Kind kind);
  void CreateBeside(TemporaryName temporary);
  bool IsOurs(const std::string& path) const;
  void Prepare();
  void Swap();
  void Undo();
  void Settle();

  // Closed with the object, and when its making fails.
  struct OwnedDescriptor {
    int value = -1;
    ~OwnedDescriptor();
  };

  std::string name_, path_;
  OutputRules rules_;
  OwnedDescriptor fd_;
  dev_t device_ = 0;  // the new file
  ino_t inode_ = 0;
  bool done_ = false;          // placed, kept or removed
  bool tookFreeName_ = false;  // placed where nothing was
  bool exchanged_ = false;     // placed over a file, which is now at path_ until Settle
  dev_t oldDevice_ = 0;
  ino_t oldInode_ = 0;
};

// Places the files as one set: all are whole on disk before the first takes
// its name, and if one cannot take its name, those placed already get their
// old files back, so the names hold all the new files or all the old ones.
// Throws OutputFailure.
void PlaceTogether(std::span<OutputFile* const> files);

// Writes `bytes` to a new file put in place at `name`. Throws OutputFailure.
void WriteOutputFile(const std::string& name, std::span<const uint8_t> bytes, const OutputRules& rules = {});

// The permissions a new file gets: 0666 less the umask.
mode_t NewFileMode();

// `text` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutToLength(const std::string& text, size_t bytes);
