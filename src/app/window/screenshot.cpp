/*
 * Scales and encodes a frame in memory before choosing a name, so a failure up to there leaves no
 * file behind.
 */
#include "app/window/screenshot.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/common/output_failure.h"
#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "app/common/scale_frame.h"
#include "app/viewer/viewer.h"

namespace {

constexpr int kMaxTries = 100;

std::string NameFor(const std::string& dir, uint64_t retrace, int n) {
  char name[64];
  if (n == 1) std::snprintf(name, sizeof name, "mudpinwheel-%06llu.png", static_cast<unsigned long long>(retrace));
  else std::snprintf(name, sizeof name, "mudpinwheel-%06llu-%d.png", static_cast<unsigned long long>(retrace), n);
  return dir + "/" + name;
}

// lstat sees a dangling symbolic link as taken too.
bool Taken(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string WriteScreenshot(const std::string& dir, const Image& frame, uint64_t retrace) {
  if (frame.Empty()) throw OutputFailure{"there is no frame yet"};
  Image scaled;
  FrameScaler(kScreenshotWidth, kScreenshotHeight).Scale(frame, scaled);
  const std::vector<uint8_t> png = EncodePngRgb(scaled);
  // For retrace 42 this tries mudpinwheel-000042.png, then mudpinwheel-000042-2.png, and stops at
  // 100.
  int n = 1;
  while (n < kMaxTries && Taken(NameFor(dir, retrace, n))) ++n;
  std::string path = NameFor(dir, retrace, n);
  OutputRules rules;
  // Another program can take the name between the check above and the write, so the check alone
  // would not protect its file.
  rules.onlyFree = true;
  WriteOutputFile(path, png, rules);
  return path;
}
