/*
 * Start forks a child that creates an OpenGL context, and the child's exit status carries the
 * answer back. Poll collects it without blocking and keeps it, so later calls return the same
 * value. A probe destroyed before that kills its child and reaps it, leaving no zombie.
 */
#include "app/window/renderer_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kGraphicsCard = 0, kCpu = 1, kUnknown = 2;

// Looks for a part of the name, since drivers add details such as versions around it.
bool IsSoftwareRasterizer(const char* name) {
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
    if (std::strstr(name, software)) return true;
  }
  return false;
}

// A graphics card's driver offers a render node, /dev/dri/renderD128 and on.
bool HasRenderDevice() {
  glob_t found;
  bool any = ::glob("/dev/dri/renderD*", 0, nullptr, &found) == 0;
  ::globfree(&found);
  return any;
}

// In the child: an OpenGL context on a hidden window, and its renderer's name.
int Ask() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return kUnknown;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return kUnknown;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return kUnknown;
  return IsSoftwareRasterizer(reinterpret_cast<const char*>(name)) ? kCpu : kGraphicsCard;
}

}  // namespace

RendererProbe RendererProbe::Start() {
  RendererProbe probe;
  if (!HasRenderDevice()) {
    probe.answer_ = false;
    return probe;
  }
  probe.pid_ = ::fork();
  if (probe.pid_ == 0) {
    for (int signal : {SIGINT, SIGTERM, SIGPIPE}) ::signal(signal, SIG_DFL);
    int null = ::open("/dev/null", O_RDWR);
    // Whatever the graphics libraries print goes nowhere instead of into the parent's terminal.
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    ::_exit(Ask());  // no exit handlers: they belong to the parent
  }
  if (probe.pid_ < 0) probe.answer_ = false;
  return probe;
}

RendererProbe::~RendererProbe() {
  // Only a real child may get past this: kill() takes 0 as the caller's process group and -1 as
  // every process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::optional<bool> RendererProbe::Poll() {
  if (answer_ || pid_ <= 0) return answer_;
  int status = 0;
  pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return std::nullopt;
  // The child is reaped and the system may reuse its id, so the destructor must not signal it.
  pid_ = -1;
  // Only an exit status of 0 means a card; a crash, a software rasterizer and a failed wait all
  // count as none.
  answer_ = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kGraphicsCard;
  return answer_;
}
