// Preloaded into the window app: appends the wall-clock time (CLOCK_REALTIME,
// ns) of every presented frame to the file named by MUD_PRESENT_LOG. A frame
// is a present that follows a texture update; a repaint of the last frame
// (an expose) is not one.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool updated = false;

int LogFile() {
  static int fd = [] {
    const char* name = std::getenv("MUD_PRESENT_LOG");
    return name ? ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  static auto next = Next<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
  updated = true;
  return next(texture, rect, pixels, pitch);
}

void LogPresent() {
  if (LogFile() < 0) return;
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  char line[32];
  int n = std::snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
  if (::write(LogFile(), line, size_t(n)) != n) std::abort();
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  next(renderer);
  if (!updated) return;
  updated = false;
  LogPresent();
}

// Drawing on the window's surface: every update is a new frame.
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  int result = next(window);
  LogPresent();
  return result;
}
