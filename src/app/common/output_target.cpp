#include "app/common/output_target.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool IsDescriptorNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor of this process's that `name` is by where it is, or -1:
// /dev/fd and /proc/self/fd lead to /proc/PID/fd.
int InOwnDescriptorFolder(const std::string& name) {
  char real[PATH_MAX];
  if (!::realpath(FolderOf(name).c_str(), real)) return -1;
  const std::string number = name.substr(name.rfind('/') + 1);
  if (real != "/proc/" + std::to_string(::getpid()) + "/fd" || !IsDescriptorNumber(number)) return -1;
  return std::atoi(number.c_str());
}

// Whether a regular file is the kernel's: one whose write is a setting or a
// command (a host name, a process's memory), not data kept.
bool IsSystemFile(const std::string& name) {
  struct statfs fs;
  if (::statfs(name.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case 0x62656570:  // configfs
    case 0x42494e4d:  // binfmt_misc
    case 0x65735543:  // fusectl
      return true;
    default: return false;
  }
}

const char* Refused(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISSOCK(mode)) return "it is a socket";
  if (S_ISBLK(mode)) return "it is a block device";
  return nullptr;
}

}  // namespace

int DescriptorLedTo(std::string name) {
  for (int hop = 0; hop < 40; ++hop) {
    if (const int fd = OwnDescriptor(name); fd >= 0) return fd;
    if (const int fd = InOwnDescriptorFolder(name); fd >= 0) return fd;
    char next[PATH_MAX];
    const ssize_t n = ::readlink(name.c_str(), next, sizeof next - 1);
    if (n <= 0) return -1;
    next[n] = '\0';
    name = next[0] == '/' ? std::string(next) : FolderOf(name) + "/" + next;
  }
  return -1;
}

int OwnDescriptor(const std::string& name) {
  constexpr const char* kStreams[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int fd = 0; fd < 3; ++fd) {
    if (name == kStreams[fd]) return fd;
  }
  for (const std::string folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (name.rfind(folder, 0) == 0 && IsDescriptorNumber(name.substr(folder.size()))) {
      return std::atoi(name.c_str() + folder.size());
    }
  }
  return -1;
}

OutputTarget CheckOutputTarget(const std::string& name, const OutputRules& rules, std::string& error) {
  // A descriptor the caller opened is written as it is, whatever it leads
  // to: a file the shell opened, a pipe, a socket.
  if (const int own = OwnDescriptor(name); own >= 0) {
    if (::fcntl(own, F_GETFD) < 0) error = "it names descriptor " + std::to_string(own) + ", which is not open";
    else if (!rules.streams) error = "it is not a file";
    return {OutputTarget::Kind::kStream};
  }
  struct stat at;
  if (::lstat(name.c_str(), &at) != 0) {
    if (errno == ENOENT) return {};
    error = std::strerror(errno);
    return {};
  }
  OutputTarget target{OutputTarget::Kind::kFile, at.st_dev, at.st_ino};
  if (rules.onlyFree) {
    error = std::strerror(EEXIST);
    return target;
  }
  struct stat led = at;  // what the name leads to
  bool own = false;
  if (S_ISLNK(at.st_mode)) {
    if (rules.refuseLinks) {
      error = "it is a symbolic link";
      return target;
    }
    // A link that leads nowhere, or to a file, is replaced by the new file
    // (in place: followed to the file); one to a stream leads to the stream.
    if (::stat(name.c_str(), &led) != 0) return target;
    own = DescriptorLedTo(name) >= 0;
  }
  if (!own) {
    if (const char* why = Refused(led.st_mode)) {
      error = why;
      return target;
    }
    if (S_ISREG(led.st_mode)) {
      if (IsSystemFile(name)) error = "it is a system file";
      return target;
    }
  } else if (S_ISDIR(led.st_mode)) {
    error = "it is a folder";
    return target;
  }
  if (!rules.streams) {
    error = "it is not a file";
    return target;
  }
  target.kind = OutputTarget::Kind::kStream;
  return target;
}
