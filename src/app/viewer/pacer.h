// Real-time pacing of the virtual clock, for the window and the browser: the
// show plays no faster than the VGA would (times the viewer's speed), and
// after a stall it goes on from where it is instead of rushing to catch up.
// Pure logic on time points, so it is testable without a window or real
// waiting.
#pragma once
#include <chrono>

#include "app/common/host_clock.h"
#include "machine/clock/clock.h"

// Virtual time on the wall-clock scale (25.175 MHz ticks to nanoseconds).
std::chrono::nanoseconds VirtualToWall(Ticks time);

// The furthest the wall clock may run ahead of the virtual one before the
// lag is given up.
constexpr std::chrono::milliseconds kMaxLag{100};

class Pacer {
 public:
  explicit Pacer(WallClock::time_point start = WallClock::now(), WallClock::duration maxLag = kMaxLag)
      : start_(start), maxLag_(maxLag) {}

  // From now on virtual time `time` is due at `at`, and virtual time runs
  // `speed` times as fast as the VGA's.
  void Anchor(Ticks time, WallClock::time_point at, double speed);

  // Virtual time `time` has been reached and it is `now`: the moment to wait
  // for, never before `now`. More than the allowed lag behind, the start moves
  // on by the whole lag, so the time is due at once and the frames after it
  // keep their spacing from there.
  WallClock::time_point Due(Ticks time, WallClock::time_point now);
  // Whether `now` is already past the moment virtual time `time` is due:
  // a frame whose successor is due is not worth presenting.
  bool IsPast(Ticks time, WallClock::time_point now) const { return now > DueAt(time); }
  // The moment virtual time `time` is due.
  WallClock::time_point DueAt(Ticks time) const;

  double Speed() const { return speed_; }
  // Wall time of virtual time zero.
  WallClock::time_point Start() const { return start_; }
  // All the lag given up so far.
  WallClock::duration Dropped() const { return dropped_; }

 private:

  WallClock::time_point start_;
  WallClock::duration maxLag_;
  WallClock::duration dropped_{0};
  double speed_ = 1;
};

// Whether a display that refreshes `hertz` times a second (0: unknown) would
// show a frame presented at `due` and replaced at `next`: a refresh falls in
// between. Refreshes fall at whole multiples of the period on the wall
// clock, so of the frames that come faster than the display, one a refresh
// (the latest at that refresh) is shown.
bool SeenByRefresh(WallClock::time_point due, WallClock::time_point next, double hertz);
