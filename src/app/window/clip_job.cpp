/*
 * Runs the recorder as a child process on a pseudo-terminal and turns its output and its end into
 * viewer inputs. Start forks it and hands the process id and the terminal to a ClipJob. Each Poll
 * then drains the terminal, has ClipProgressIn search the kept text, and asks without waiting
 * whether the child has ended.
 */
#include "app/window/clip_job.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/common/output_failure.h"

namespace {

constexpr size_t kKeptOutput = 4096;
constexpr int kLowerPriority = 10;
constexpr int kMaxTries = 100;

}  // namespace

std::string FreeClipName(const std::string& dir, uint64_t first, uint64_t last) {
  for (int n = 1;; ++n) {
    char name[96];
    std::snprintf(name, sizeof name, "mudpinwheel-clip-%06llu-%06llu%s.mp4", static_cast<unsigned long long>(first),
                  static_cast<unsigned long long>(last), n == 1 ? "" : ("-" + std::to_string(n)).c_str());
    std::string path = dir + "/" + name;
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link counts as taken too.
    if (::lstat(path.c_str(), &info) != 0 || n == kMaxTries) return path;
  }
}

// Searches backwards, so the newest progress wins: in "120/480 frames" the digits and slash before
// the word give 120 / 480 = 0.25.
double ClipProgressIn(const std::string& output) {
  for (size_t at = output.rfind(" frames"); at != std::string::npos && at > 0;
       at = output.rfind(" frames", at - 1)) {
    size_t start = at;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(output[start - 1])) || output[start - 1] == '/')) {
      --start;
    }
    const std::string numbers = output.substr(start, at - start);
    const size_t slash = numbers.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == numbers.size() ||
        numbers.find('/', slash + 1) != std::string::npos) {
      continue;
    }
    const double done = std::strtod(numbers.c_str(), nullptr), all = std::strtod(numbers.c_str() + slash + 1, nullptr);
    if (all > 0) return std::min(1.0, done / all);
  }
  return -1;
}

std::unique_ptr<ClipJob> ClipJob::Start(const std::string& program, const std::vector<std::string>& args,
                                        std::string file) {
  // Checked before the fork, while the reason can still be thrown; a failing execv in the child
  // shows only as exit status 127.
  if (::access(program.c_str(), X_OK) != 0) {
    throw OutputFailure{"cannot run " + program + ": " + std::strerror(errno)};
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) throw OutputFailure{std::string("cannot start the recorder: ") + std::strerror(errno)};
  if (pid == 0) {
    ::setpriority(PRIO_PROCESS, 0, kLowerPriority);  // the show in the window comes first
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ClipJob>(new ClipJob(pid, terminal, std::move(file)));
}

ClipJob::~ClipJob() {
  // Polling, not just waiting, keeps the terminal drained: a recorder blocked on a full terminal
  // would never end.
  while (!Done()) {
    ViewerInputs ignored;
    Poll(ignored);
    if (!Done()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

double ClipJob::ReadProgress() {
  char buffer[1024];
  bool read = false;
  // The terminal is non-blocking, so read fails once nothing is waiting instead of holding up the
  // caller.
  for (;;) {
    const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
    if (n <= 0) break;
    output_.append(buffer, size_t(n));
    read = true;
  }
  if (output_.size() > kKeptOutput) output_.erase(0, output_.size() - kKeptOutput);
  return read ? ClipProgressIn(output_) : -1;
}

void ClipJob::Poll(ViewerInputs& inputs) {
  if (Done()) return;
  const double progress = ReadProgress();
  if (progress >= 0) inputs.push_back({ViewerAction::kClipProgress, progress});
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
  ReadProgress();
  ::close(terminal_);
  // Makes Done true, so the process is not waited for, nor the terminal closed, a second time.
  pid_ = -1;
  struct stat info;
  // A regular file with content counts as success whatever the status. Otherwise a signal gives
  // 128 plus its number, such as 137 for SIGKILL, and exit status 0 becomes 70, since 0 would say
  // that the clip is there.
  const bool written = ::stat(file_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  inputs.push_back({ViewerAction::kClipDone, -1, written ? 0 : (code ? code : 70)});
}
