// hold_terminal: opens a terminal that nobody types into, prints its name and
// keeps it open until killed: a picture file whose reads wait for ever.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
    std::perror("hold_terminal");
    return 1;
  }
  std::printf("%s\n", ::ptsname(terminal));
  std::fflush(stdout);
  for (;;) ::pause();
}
