/*
 * Helpers for the state a process inherits or is given: its standard descriptors, its signal
 * dispositions and the path of its executable.
 */
#include "app/common/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <csignal>

bool ReopenClosedStandardStreams() {
  bool outputClosed = false;
  // open returns the lowest free number, so going upwards puts each /dev/null on the very
  // descriptor found closed.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (fd == STDOUT_FILENO) outputClosed = true;
  }
  return outputClosed;
}

void CatchSignal(int signal, void (*handler)(int)) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating null; the length comes from n.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  return exe.substr(0, exe.rfind('/'));
}
