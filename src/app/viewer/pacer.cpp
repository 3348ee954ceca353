/*
 * Maps virtual ticks to wall-clock moments through one start point and a speed. Anchoring sets
 * both, and a lag beyond the limit pushes the start later, which shifts every later due time
 * alike.
 */
#include "app/viewer/pacer.h"

#include <cmath>

std::chrono::nanoseconds VirtualToWall(Ticks time) {
  // 1 ms is 25175 ticks; split so that hours of ticks do not overflow.
  constexpr Ticks kNsPerMs = 1'000'000;
  Ticks ms = time / kTicksPerMillisecond, rest = time % kTicksPerMillisecond;
  return std::chrono::nanoseconds(ms * kNsPerMs + rest * kNsPerMs / kTicksPerMillisecond);
}

namespace {

WallClock::duration AtSpeed(Ticks time, double speed) {
  auto wall = VirtualToWall(time);
  // At normal speed the sum stays in integers, free of floating-point rounding.
  if (speed == 1) return std::chrono::duration_cast<WallClock::duration>(wall);
  return std::chrono::duration_cast<WallClock::duration>(
      std::chrono::duration<double, std::nano>(wall.count() / speed));
}

}  // namespace

void Pacer::Anchor(Ticks time, WallClock::time_point at, double speed) {
  speed_ = speed;
  // At speed 2, anchoring virtual second 10 puts the start 5 s before `at`.
  start_ = at - AtSpeed(time, speed);
}

WallClock::time_point Pacer::DueAt(Ticks time) const { return start_ + AtSpeed(time, speed_); }

WallClock::time_point Pacer::Due(Ticks time, WallClock::time_point now) {
  auto due = DueAt(time);
  if (due >= now) return due;
  auto lag = now - due;
  // A smaller lag leaves the start alone, so the following frames can still catch up.
  if (lag > maxLag_) {
    start_ += lag;
    dropped_ += lag;
  }
  return now;
}

bool SeenByRefresh(WallClock::time_point due, WallClock::time_point next, double hertz) {
  // Written as a negation so that NaN counts as unknown too.
  if (!(hertz > 0)) return true;
  const double period = 1e9 / hertz;  // ns
  auto refresh = [&](WallClock::time_point t) {
    return std::floor(double(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count()) /
                      period);
  };
  return refresh(next) > refresh(due);
}
