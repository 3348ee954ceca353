#include "app/recorder/video_names.h"

#include <strings.h>

#include <string_view>

#include "app/common/output_files.h"

namespace {

struct Container {
  const char* extension;
  const char* muxer;
};

constexpr Container kContainers[] = {{".mp4", "mp4"}, {".mkv", "matroska"}};

// The extension with its dot, if the last path component has one after its first character.
std::string Extension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  return dot != std::string::npos && dot > start ? path.substr(dot) : std::string();
}

}  // namespace

const char* VideoMuxerFor(const std::string& path) {
  std::string extension = Extension(path);
  for (const Container& c : kContainers) {
    if (strcasecmp(extension.c_str(), c.extension) == 0) return c.muxer;
  }
  return nullptr;
}

std::string PartialVideoPattern(const std::string& path, size_t longest) {
  constexpr std::string_view kPartial = ".partial-XXXXXX";
  const std::string extension = Extension(path);
  const size_t slash = path.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem = path.substr(start, path.size() - start - extension.size());
  const size_t room = longest > kPartial.size() + extension.size() ? longest - kPartial.size() - extension.size() : 1;
  return path.substr(0, start) + CutToLength(stem, room) + std::string(kPartial) + extension;
}
