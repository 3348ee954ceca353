// The recorder's machine trace file: written where it is as the show runs,
// so that the lines so far survive even a kill, and in whole lines only, so
// that a full disk leaves the trace up to the last line that fitted.
#pragma once
#include <string>

#include "app/common/output_files.h"
#include "machine/state/trace.h"

class TraceFile {
 public:
  // A file (emptied), a named pipe, a terminal or /dev/stdout. Throws
  // OutputFailure.
  explicit TraceFile(const std::string& path);

  // For the TraceLog: writes its blocks here.
  TraceWriter Writer() {
    return [this](const std::string& lines) { return Write(lines); };
  }
  // Why the trace stopped being written ("cannot write t.txt: ..."), or empty.
  const std::string& Failure() const { return failure_; }

 private:
  bool Write(const std::string& lines);

  OutputFile file_;
  std::string failure_;
};
