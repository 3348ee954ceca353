#include "app/common/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/output_failure.h"
#include "app/common/shown_text.h"

namespace {

// How often a name that keeps changing under a placement is looked at again.
constexpr int kPlaceTries = 10;

std::string Reason(int error) {
  if (error == ENXIO) return "no program reads from that named pipe";
  if (error == ELOOP) return "it is a symbolic link";
  return std::strerror(error);
}

std::string DefaultTemporaryName(const std::string& name, size_t longest) {
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  constexpr size_t kAdded = std::char_traits<char>::length("..XXXXXX");
  return name.substr(0, start) + "." + CutToLength(name.substr(start), longest - kAdded) + ".XXXXXX";
}

// The longest name a file may have in the folder that `name` is in.
size_t LongestNameBeside(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest >= 16 ? size_t(longest) : 255;
}

bool Is(const std::string& path, dev_t device, ino_t inode) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

// Whether a failed renameat2 means that the file system lacks the flag.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

}  // namespace

std::string CutToLength(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;  // a continuation byte
  return text.substr(0, end);
}

mode_t NewFileMode() {
  // From the kernel's own line, which leaves the umask as it is: setting it
  // to read it back would race with threads that create files.
  static const mode_t mode = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Umask:", 0) == 0) return mode_t(0666 & ~std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
  }();
  return mode;
}

OutputFile::OutputFile(std::string name, const OutputRules& rules, TemporaryName temporary)
    : name_(std::move(name)), rules_(rules) {
  NewFileMode();  // read before any thread of the program's starts
  std::string error;
  const OutputTarget target = CheckOutputTarget(name_, rules_, error);
  if (!error.empty()) Fail(error);
  if (rules_.inPlace || target.kind == OutputTarget::Kind::kStream) {
    OpenInPlace(target.kind);
  } else {
    CreateBeside(temporary ? temporary : DefaultTemporaryName);
  }
}

OutputFile::~OutputFile() {
  if (!done_) Remove();
}

OutputFile::OwnedDescriptor::~OwnedDescriptor() {
  if (value >= 0) ::close(value);
}

void OutputFile::Fail(const std::string& why) const {
  throw OutputFailure{"cannot write " + Shown(name_) + ": " + why};
}

void OutputFile::OpenInPlace(OutputTarget::Kind kind) {
  path_ = name_;
  done_ = true;  // nothing of ours to remove
  // A named pipe nobody reads, or a device that is not ready, is refused at
  // once rather than waited for, also one put there since it was looked at.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (kind == OutputTarget::Kind::kFree) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  if (kind == OutputTarget::Kind::kFile) flags |= O_TRUNC | (rules_.refuseLinks ? O_NOFOLLOW : 0);
  // A descriptor of the caller's is written through a duplicate: a file that
  // the shell opened for the program need not be one that the program may
  // open again, and a socket cannot be opened by name at all.
  const int own = kind == OutputTarget::Kind::kStream ? DescriptorLedTo(name_) : -1;
  if (own >= 0) {
    fd_.value = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
    if (fd_.value < 0) Fail(Reason(errno));
    return;
  }
  fd_.value = ::open(name_.c_str(), flags, 0666);
  if (fd_.value < 0)
    Fail(errno == ENOENT && kind == OutputTarget::Kind::kFile ? "it is a symbolic link to nothing" : Reason(errno));
  struct stat info;
  bool ok = ::fstat(fd_.value, &info) == 0;
  if (ok && kind != OutputTarget::Kind::kStream && !S_ISREG(info.st_mode)) Fail("it is not a file");
  // Writes may wait for a slow reader, as with any program's output.
  ok = ok && ::fcntl(fd_.value, F_SETFL, ::fcntl(fd_.value, F_GETFL) & ~O_NONBLOCK) == 0;
  if (!ok) Fail(Reason(errno));
}

void OutputFile::CreateBeside(TemporaryName temporary) {
  const std::string pattern = temporary(name_, LongestNameBeside(name_));
  const size_t random = pattern.rfind("XXXXXX");
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  // O_CREAT | O_EXCL, mode 0600: a new file, never an existing name or a link.
  fd_.value = ::mkostemps(path.data(), int(pattern.size() - random - 6), O_CLOEXEC);
  if (fd_.value < 0) Fail(Reason(errno));
  path_ = path.data();
  struct stat info;
  if (::fstat(fd_.value, &info) != 0) {
    const int error = errno;
    ::unlink(path_.c_str());
    done_ = true;
    Fail(Reason(error));
  }
  device_ = info.st_dev;
  inode_ = info.st_ino;
}

bool OutputFile::IsOurs(const std::string& path) const { return Is(path, device_, inode_); }

void OutputFile::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_.value, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? Reason(errno) : "nothing could be written");
    bytes = bytes.subspan(size_t(n));
  }
}

void OutputFile::Keep() {
  if (done_) return;
  ::fchmod(fd_.value, NewFileMode());
  done_ = true;
}

void OutputFile::Remove() {
  if (!done_ && IsOurs(path_)) ::unlink(path_.c_str());
  done_ = true;
}

void OutputFile::Prepare() {
  struct stat info;
  // A pipe or a terminal has nothing to sync.
  if (::fstat(fd_.value, &info) == 0 && S_ISREG(info.st_mode) && ::fsync(fd_.value) != 0) Fail(Reason(errno));
  if (!InPlace() && ::fchmod(fd_.value, NewFileMode()) != 0) Fail(Reason(errno));
}

void OutputFile::Swap() {
  if (InPlace()) return;
  if (!IsOurs(path_)) Fail(Path() + " was replaced while it was written");
  bool placed = false;
  for (int attempt = 0; attempt < kPlaceTries && !placed; ++attempt) {
    std::string error;
    const OutputTarget now = CheckOutputTarget(name_, rules_, error);
    if (!error.empty()) Fail(error);
    if (now.kind == OutputTarget::Kind::kStream) Fail("it became a stream while it was written");
    if (now.kind == OutputTarget::Kind::kFree) {
      placed = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name_.c_str(), RENAME_NOREPLACE) == 0;
      // The same on file systems without the flag: a second name made only if it is free.
      if (!placed && Unsupported(errno) && ::link(path_.c_str(), name_.c_str()) == 0) {
        ::unlink(path_.c_str());
        placed = true;
      }
      tookFreeName_ = placed;
      if (placed || errno == EEXIST) continue;  // made meanwhile: looked at again
      Fail(Reason(errno));
    }
    // Exchanged, the old file is at our new file's name, where it can be
    // told whether it is the one found: if not, it goes back.
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name_.c_str(), RENAME_EXCHANGE) == 0) {
      placed = exchanged_ = Is(path_, now.device, now.inode);
      if (!placed) ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name_.c_str(), RENAME_EXCHANGE);
      oldDevice_ = now.device;
      oldInode_ = now.inode;
      continue;
    }
    if (errno == ENOENT) continue;  // removed meanwhile
    // Without the flag, the name is looked at just before the rename.
    if (!Unsupported(errno)) Fail(Reason(errno));
    if (!Is(name_, now.device, now.inode)) continue;
    if (std::rename(path_.c_str(), name_.c_str()) != 0) Fail(Reason(errno));
    placed = true;
  }
  if (!placed) Fail("it keeps being replaced by another program");
  done_ = true;
}

void OutputFile::Undo() {
  if (InPlace()) return;
  if (exchanged_) {
    ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name_.c_str(), RENAME_EXCHANGE);
    exchanged_ = false;
  } else if (tookFreeName_ && IsOurs(name_)) {
    ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
  }
  done_ = false;  // removed with the object
}

void OutputFile::Settle() {
  if (exchanged_ && Is(path_, oldDevice_, oldInode_)) ::unlink(path_.c_str());
  exchanged_ = false;
  path_ = name_;
}

void OutputFile::Place() {
  OutputFile* self = this;
  PlaceTogether(std::span<OutputFile* const>(&self, 1));
}

void PlaceTogether(std::span<OutputFile* const> files) {
  for (OutputFile* file : files) file->Prepare();
  for (size_t i = 0; i < files.size(); ++i) {
    try {
      files[i]->Swap();
    } catch (const OutputFailure&) {
      while (i-- > 0) files[i]->Undo();
      throw;
    }
  }
  for (OutputFile* file : files) file->Settle();
}

void WriteOutputFile(const std::string& name, std::span<const uint8_t> bytes, const OutputRules& rules) {
  OutputFile file(name, rules);
  file.Write(bytes);
  file.Place();
}
