#include "app/recorder/trace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "app/common/output_failure.h"

namespace {

OutputRules TraceRules() {
  OutputRules rules;
  rules.inPlace = true;
  return rules;
}

}  // namespace

TraceFile::TraceFile(const std::string& path) : file_(path, TraceRules()) {}

bool TraceFile::Write(const std::string& lines) {
  if (!failure_.empty()) return false;
  // Where the block starts: the file may be shared, as standard output is
  // with the show's own output.
  const off_t start = ::lseek(file_.Descriptor(), 0, SEEK_CUR);
  size_t written = 0;
  int error = 0;
  while (written < lines.size() && !error) {
    const ssize_t n = ::write(file_.Descriptor(), lines.data() + written, lines.size() - written);
    if (n > 0) written += size_t(n);
    else if (n == 0) error = ENOSPC;
    else if (errno != EINTR) error = errno;
  }
  if (written == lines.size()) return true;
  failure_ = "cannot write " + file_.Name() + ": " + std::strerror(error);
  // A line cut short by the full disk is taken back, in a file; a pipe or a
  // terminal has the part that got there.
  const size_t end = std::string_view(lines.data(), written).rfind('\n');
  struct stat info;
  if (start >= 0 && ::fstat(file_.Descriptor(), &info) == 0 && S_ISREG(info.st_mode)) {
    if (::ftruncate(file_.Descriptor(), start + off_t(end == std::string::npos ? 0 : end + 1)) != 0) {
      failure_ += std::string("; its last line is cut short: ") + std::strerror(errno);
    }
  }
  return false;
}
