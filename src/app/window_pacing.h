// Real-time pacing of the virtual clock: the window shows the show no faster
// than the VGA would, and after a stall it goes on from where it is instead of
// rushing to catch up. Pure logic on time points, so it is testable without a
// window or real waiting.
#pragma once
#include <chrono>

#include "machine/clock.h"

using WallClock = std::chrono::steady_clock;

// Virtual time on the wall-clock scale (25.175 MHz ticks to nanoseconds).
std::chrono::nanoseconds VirtualToWall(Ticks time);

// The furthest the wall clock may run ahead of the virtual one before the
// lag is given up.
constexpr std::chrono::milliseconds kMaxLag{100};

class Pacer {
 public:
  explicit Pacer(WallClock::time_point start = WallClock::now(), WallClock::duration maxLag = kMaxLag)
      : start_(start), maxLag_(maxLag) {}

  // Virtual time `time` has been reached and it is `now`: the moment to wait
  // for, never before `now`. More than the allowed lag behind, the start moves
  // on by the whole lag, so the time is due at once and the frames after it
  // keep their spacing from there.
  WallClock::time_point Due(Ticks time, WallClock::time_point now);

  WallClock::time_point Start() const { return start_; }
  // All the lag given up so far.
  WallClock::duration Dropped() const { return dropped_; }

 private:
  WallClock::time_point start_;
  WallClock::duration maxLag_;
  WallClock::duration dropped_{0};
};
