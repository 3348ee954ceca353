// Whether OpenGL on this display is drawn by a graphics card or rasterized on
// the CPU, found out in a short-lived child process: a software rasterizer
// loaded to ask takes tens of megabytes that this process never carries.
// Where the system has no render device there is no card to find, and no
// child is started.
#pragma once
#include <sys/types.h>

#include <optional>
#include <utility>

class RendererProbe {
 public:
  // Forks the child; call before SDL is initialised in this process.
  static RendererProbe Start();
  RendererProbe() = default;
  RendererProbe(RendererProbe&& other) noexcept { *this = std::move(other); }
  RendererProbe& operator=(RendererProbe&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(answer_, other.answer_);
    return *this;
  }
  ~RendererProbe();

  // Once the child has answered: true for a graphics card. Nothing while it
  // is still asking, and false for ever after it could not tell.
  std::optional<bool> Poll();

 private:
  pid_t pid_ = -1;
  std::optional<bool> answer_;
};
