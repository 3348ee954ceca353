/*
 * Finds the video encoder's shared library in a folder beside the executable, loads it, and
 * returns its factory function, or null with the reason in `error`.
 */
#include "app/video_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

constexpr const char kModuleName[] = "mudpinwheel-video.so";

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  // readlink does not end the text with a zero, so its length is passed along.
  std::string exe(path, size_t(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace

VideoEncoderFactory LoadVideoModule(std::string& error) {
  const std::string path = ExecutableFolder() + "/" + MUD_VIDEO_MODULE_DIR + "/" + kModuleName;
  // Never unloaded: its code runs until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? ::dlsym(module, "MudCreateVideoEncoder") : nullptr;
  if (!entry) {
    // Read straight after the failed call, since another dl call could replace the message.
    const char* why = ::dlerror();
    error = "cannot load the video encoder: " + std::string(why ? why : path);
    return nullptr;
  }
  return reinterpret_cast<VideoEncoderFactory>(entry);
}
