// A clip written by the recorder in the background while the show plays on.
// The recorder runs on a terminal of its own, so that it draws its progress
// line, which is read back for the overlay.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/viewer/actions.h"

class ClipJob {
 public:
  // Starts `program` with `args` in the current folder, at a lower priority
  // than the window, writing `file`. Throws OutputFailure when it cannot.
  static std::unique_ptr<ClipJob> Start(const std::string& program, const std::vector<std::string>& args,
                                        std::string file);
  // Lets the recorder finish the clip first.
  ~ClipJob();
  ClipJob(const ClipJob&) = delete;
  ClipJob& operator=(const ClipJob&) = delete;

  // Adds what came since the last look: the progress, and once the recorder
  // has ended, kClipDone with 0 when the file is there, else its status.
  void Poll(ViewerInputs& inputs);
  bool Done() const { return pid_ < 0; }

 private:
  ClipJob(pid_t pid, int terminal, std::string file) : pid_(pid), terminal_(terminal), file_(std::move(file)) {}
  // The last "N/M frames" of the progress line, or below 0.
  double ReadProgress();

  pid_t pid_;
  int terminal_;
  std::string file_;
  std::string output_;  // the end of what the recorder wrote
};

// DIR/mudpinwheel-clip-FIRST-LAST.mp4, or with -2, -3, ... when that is taken.
std::string FreeClipName(const std::string& dir, uint64_t first, uint64_t last);

// The fraction done in the recorder's progress line, from its last
// "N/M frames"; below 0 when there is none.
double ClipProgressIn(const std::string& output);
