#include "app/common/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

bool ReopenClosedStandardStreams() {
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (fd == STDOUT_FILENO) outputClosed = true;
  }
  return outputClosed;
}

bool PrintRequested(const std::string& text, bool outputClosed, const char* program) {
  if (outputClosed) {
    std::fprintf(stderr, "%s: cannot write to standard output: it is closed\n", program);
    return false;
  }
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return false;
  }
  return true;
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  return exe.substr(0, exe.rfind('/'));
}
