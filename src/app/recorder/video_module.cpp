/*
 * Builds the encoder library's path from the executable's folder, loads it and returns its factory
 * function.
 */
#include "app/recorder/video_module.h"

#include "app/common/process_setup.h"

#include <dlfcn.h>

namespace {

constexpr const char kModuleName[] = "mudpinwheel-video.so";

}  // namespace

VideoEncoderFactory LoadVideoModule(std::string& error) {
  const std::string path = ExecutableFolder() + "/" + MUD_VIDEO_MODULE_DIR + "/" + kModuleName;
  // Never unloaded: its code runs until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? ::dlsym(module, "MudCreateVideoEncoder") : nullptr;
  // One test covers both failures: without a module, entry is null too, and dlerror describes
  // whichever call failed.
  if (!entry) {
    const char* why = ::dlerror();
    error = "cannot load the video encoder: " + std::string(why ? why : path);
    return nullptr;
  }
  return reinterpret_cast<VideoEncoderFactory>(entry);
}
