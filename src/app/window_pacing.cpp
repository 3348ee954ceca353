#include "app/window_pacing.h"

std::chrono::nanoseconds VirtualToWall(Ticks time) {
  // 1 ms is 25175 ticks; split so that hours of ticks do not overflow.
  constexpr Ticks kNsPerMs = 1'000'000;
  Ticks ms = time / kTicksPerMillisecond, rest = time % kTicksPerMillisecond;
  return std::chrono::nanoseconds(ms * kNsPerMs + rest * kNsPerMs / kTicksPerMillisecond);
}

WallClock::time_point Pacer::Due(Ticks time, WallClock::time_point now) {
  auto due = start_ + std::chrono::duration_cast<WallClock::duration>(VirtualToWall(time));
  if (due >= now) return due;
  auto lag = now - due;
  if (lag > maxLag_) {
    start_ += lag;
    dropped_ += lag;
  }
  return now;
}
