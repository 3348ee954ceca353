#include "app/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/common/png_writer.h"
#include "app/common/scale_frame.h"
#include "app/viewer/viewer.h"

namespace {

constexpr int kMaxTries = 100;

// A new, empty file of ours at the first free name.
std::string ClaimName(const std::string& dir, uint64_t retrace) {
  for (int n = 1; n <= kMaxTries; ++n) {
    char name[64];
    if (n == 1) std::snprintf(name, sizeof name, "mudpinwheel-%06llu.png", static_cast<unsigned long long>(retrace));
    else std::snprintf(name, sizeof name, "mudpinwheel-%06llu-%d.png", static_cast<unsigned long long>(retrace), n);
    const std::string path = dir + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

}  // namespace

std::string WriteScreenshot(const std::string& dir, const Image& frame, uint64_t retrace) {
  if (frame.pixels.empty()) return "";
  Image scaled;
  FrameScaler(kScreenshotWidth, kScreenshotHeight).Scale(frame, scaled);
  const std::string path = ClaimName(dir, retrace);
  if (path.empty()) return "";
  if (!WritePngRgb(path, scaled)) {
    ::unlink(path.c_str());  // ours: claimed above
    return "";
  }
  return path;
}
