/*
 * Gives the process a known start: closed standard descriptors are filled with /dev/null, and the
 * running program's folder is found through /proc.
 */
#include "app/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

bool ReopenClosedStandardStreams() {
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    // open takes the lowest free descriptor, so going upward from 0 puts /dev/null on fd itself.
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (fd == STDOUT_FILENO) outputClosed = true;
  }
  return outputClosed;
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  return exe.substr(0, exe.rfind('/'));
}
