/*
 * Splits a path at its last slash and last dot, looks the extension up in one table of formats,
 * and builds the unfinished file's name from the same split. Both uses share one helper, so they
 * agree on where the stem ends. The formats handed out point into the static table, so they stay
 * valid and are not to be freed.
 */
#include "app/recorder/video_names.h"

#include <strings.h>

#include <cstring>
#include <string_view>

#include "app/common/output_files.h"

namespace {

struct Container {
  const char* extension;
  VideoFormat format;
};

constexpr Container kContainers[] = {
    {".mp4", {"mp4", true, true, false}},     {".mkv", {"matroska", true, true, false}},
    {".webm", {"webm", false, false, false}}, {".apng", {"apng", false, false, true}},
    {".png", {"apng", false, false, true}},   {".gif", {"gif", false, false, true}},
};

// The extension with its dot, if the last path component has one after its first character.
std::string Extension(const std::string& path) {
  // The slash bounds the search: in "a.b/show" the dot lies before the start, and in ".mp4" it is
  // the start itself, so neither has an extension.
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  return dot != std::string::npos && dot > start ? path.substr(dot) : std::string();
}

}  // namespace

const char kVideoNamesWanted[] = "a file name ending in .mp4, .mkv, .webm, .apng, .png or .gif";

const VideoFormat* VideoFormatFor(const std::string& path) {
  std::string extension = Extension(path);
  for (const Container& c : kContainers) {
    if (strcasecmp(extension.c_str(), c.extension) == 0) return &c.format;
  }
  return nullptr;
}

bool IsGif(const VideoFormat& format) { return std::strcmp(format.muxer, "gif") == 0; }

std::string PartialVideoPattern(const std::string& path, size_t longest) {
  constexpr std::string_view kPartial = ".partial-XXXXXX";
  const std::string extension = Extension(path);
  const size_t slash = path.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem = path.substr(start, path.size() - start - extension.size());
  // For ".mp4" and 255 bytes the stem gets 255 - 15 - 4 = 236. The comparison comes first because
  // the unsigned subtraction would wrap for a small limit.
  const size_t room = longest > kPartial.size() + extension.size() ? longest - kPartial.size() - extension.size() : 1;
  return path.substr(0, start) + CutToLength(stem, room) + std::string(kPartial) + extension;
}
