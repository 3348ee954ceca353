// Preloaded into the window app: appends the wall-clock time (CLOCK_REALTIME,
// ns) of every presented frame to the file named by MUD_PRESENT_LOG, and of
// every key press the app takes from SDL to the one named by MUD_KEY_LOG. A
// frame is a present that follows a texture update, or an update of the
// window's surface; a repaint of the last frame (an expose) is not one. Its
// time is when the app hands it to SDL, which sends it to the X server at
// once: an update of the surface then waits for the server's answer, which
// comes when the server and then the app are next given a core, the
// machine's time, not the app's.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool updated = false;

int Open(const char* variable) {
  const char* name = std::getenv(variable);
  return name ? ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
}

void LogTime(int fd) {
  if (fd < 0) return;
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  char line[32];
  int n = std::snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
  if (::write(fd, line, size_t(n)) != n) std::abort();
}

// Once, beside the present log: the refresh rate that SDL reports for the
// window's display (0: none).
void LogRefreshRate(SDL_Window* window) {
  static bool logged = false;
  const char* name = std::getenv("MUD_PRESENT_LOG");
  if (logged || !name || !window) return;
  logged = true;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0) mode.refresh_rate = 0;
  char path[4096];
  std::snprintf(path, sizeof path, "%s.refresh", name);
  if (FILE* file = std::fopen(path, "w")) {
    std::fprintf(file, "%d\n", mode.refresh_rate);
    std::fclose(file);
  }
}

void LogPresent(SDL_Window* window) {
  static int fd = Open("MUD_PRESENT_LOG");
  LogTime(fd);
  LogRefreshRate(window);
}

int LogKey(int got, const SDL_Event* event) {
  static int fd = Open("MUD_KEY_LOG");
  if (got == 1 && event && event->type == SDL_KEYDOWN) LogTime(fd);
  return got;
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

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  if (updated) LogPresent(SDL_RenderGetWindow(renderer));
  updated = false;
  next(renderer);
}

// Drawing on the window's surface: every update is a new frame.
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  LogPresent(window);
  return next(window);
}

// Only the changed rows of the window's surface: a new frame all the same.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  LogPresent(window);
  return next(window, rects, count);
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
  static auto next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
  return LogKey(next(event), event);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  static auto next = Next<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
  return LogKey(next(event, timeout), event);
}
