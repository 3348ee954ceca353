// The viewer's real-time pacing: when each frame is due on the wall clock,
// at any speed, and how lags are caught up or given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/viewer/pacer.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

const WallClock::time_point kStart = WallClock::time_point() + 1000s;

Ticks Frames(uint64_t n) { return RetraceStart(n); }
constexpr nanoseconds kFrame{14'268'123};  // 359200 ticks at 25.175 MHz, 14268123.14 ns

TEST(VirtualToWall, ConvertsDotClockTicksToNanoseconds) {
  EXPECT_EQ(VirtualToWall(0), 0ns);
  EXPECT_EQ(VirtualToWall(kTicksPerMillisecond), 1ms);
  EXPECT_EQ(VirtualToWall(Frames(1)), kFrame);
  EXPECT_EQ(VirtualToWall(25175 * 1000 - 1), 999'999'960ns);  // rounded down, never late
  // A day of virtual time neither overflows nor drifts.
  EXPECT_EQ(VirtualToWall(Ticks(24) * 3600 * 1000 * kTicksPerMillisecond), 24h);
  EXPECT_EQ(VirtualToWall(Frames(70'086)), 999'995'678'252ns);  // 70086 frames: 1000 s less 4.3 ms
}

struct DueCase {
  const char* what;
  Ticks time;
  nanoseconds now;         // since the start
  nanoseconds due;         // since the original start
  nanoseconds startMoved;  // how far the start moved on
};

void PrintTo(const DueCase& c, std::ostream* out) { *out << c.what; }

class PacerDue : public testing::TestWithParam<DueCase> {};

TEST_P(PacerDue, WaitsForTheVirtualTimeAndGivesUpOnlyLongLags) {
  const DueCase& c = GetParam();
  Pacer pacer(kStart, 100ms);
  WallClock::time_point due = pacer.Due(c.time, kStart + c.now);
  EXPECT_EQ(due - kStart, c.due);
  EXPECT_EQ(pacer.Start() - kStart, c.startMoved);
  EXPECT_EQ(pacer.Dropped(), c.startMoved);
  EXPECT_GE(due, kStart + c.now) << "never a wait into the past";
  EXPECT_GE(due, pacer.Start() + VirtualToWall(c.time)) << "never ahead of the virtual clock";
}

INSTANTIATE_TEST_SUITE_P(Cases, PacerDue,
                         testing::Values(DueCase{"at the start", 0, 0ns, 0ns, 0ns},
                                         DueCase{"early: wait for the frame", Frames(1), 2ms, kFrame, 0ns},
                                         DueCase{"exactly on time", Frames(1), kFrame, kFrame, 0ns},
                                         DueCase{"long wait ahead", Frames(700), 1ms, 9'987'686'196ns, 0ns},
                                         DueCase{"a little late: at once", Frames(1), kFrame + 3ms, kFrame + 3ms, 0ns},
                                         DueCase{"late by the limit: kept", Frames(1), kFrame + 100ms, kFrame + 100ms,
                                                 0ns},
                                         DueCase{"late past the limit: dropped", Frames(1), kFrame + 100ms + 1ns,
                                                 kFrame + 100ms + 1ns, 100ms + 1ns},
                                         DueCase{"stalled for seconds: dropped", Frames(10), 5s, 5s, 4'857'318'769ns}),
                         [](const testing::TestParamInfo<DueCase>& info) { return std::to_string(info.index); });

TEST(Pacer, ASmallLagIsCaughtUpAndTheTimelineKept) {
  Pacer pacer(kStart);
  WallClock::time_point now = kStart + 50ms;  // a 50 ms hiccup before frame 1
  std::vector<nanoseconds> waits;
  for (uint64_t k = 1; k <= 6; ++k) {
    WallClock::time_point due = pacer.Due(Frames(k), now);
    waits.push_back(due - now);
    now = due + 1ms;  // each frame takes 1 ms to show
  }
  // Frames 1..3 (14, 28, 43 ms) are late and follow at once; frame 4 (57 ms) is waited for again.
  EXPECT_EQ(waits[0], 0ns);
  EXPECT_EQ(waits[1], 0ns);
  EXPECT_EQ(waits[2], 0ns);
  EXPECT_EQ(waits[3], 4 * kFrame - 53ms);
  EXPECT_EQ(waits[4], kFrame - 1ms);
  EXPECT_EQ(pacer.Dropped(), 0ns);
  EXPECT_EQ(pacer.Start(), kStart);
}

TEST(Pacer, AfterAStallTheFramesKeepTheirSpacingFromTheNewStart) {
  Pacer pacer(kStart);
  WallClock::time_point stalledUntil = kStart + VirtualToWall(Frames(10)) + 2s;
  EXPECT_EQ(pacer.Due(Frames(10), stalledUntil), stalledUntil);
  EXPECT_EQ(pacer.Dropped(), 2s);
  EXPECT_EQ(pacer.Start(), kStart + 2s);
  // The next frame one frame later, not at once: no fast-forward.
  EXPECT_EQ(pacer.Due(Frames(11), stalledUntil + 1ms), stalledUntil + kFrame);
  EXPECT_EQ(pacer.Due(Frames(20), stalledUntil + 1ms), pacer.Start() + VirtualToWall(Frames(20)));
  EXPECT_EQ(pacer.Dropped(), 2s);
}

TEST(Pacer, NeverDueBeforeNowNorBeforeTheVirtualTime) {
  for (int64_t nowMs : {0, 1, 13, 14, 15, 99, 100, 101, 250, 1000, 60000}) {
    for (uint64_t frame : {0, 1, 2, 7, 8, 70, 71, 4200}) {
      Pacer pacer(kStart);
      WallClock::time_point now = kStart + std::chrono::milliseconds(nowMs);
      WallClock::time_point due = pacer.Due(Frames(frame), now);
      EXPECT_GE(due, now) << nowMs << " ms, frame " << frame;
      EXPECT_GE(due, pacer.Start() + VirtualToWall(Frames(frame))) << nowMs << " ms, frame " << frame;
      EXPECT_LE(due - now, std::max(nanoseconds(0), VirtualToWall(Frames(frame)) - (now - kStart)));
    }
  }
}

TEST(Pacer, AtAnotherSpeedVirtualTimeRunsThatMuchFasterFromTheAnchor) {
  Pacer pacer(kStart);
  const WallClock::time_point at = kStart + 5s;
  pacer.Anchor(Frames(100), at, 4);
  EXPECT_EQ(pacer.Due(Frames(100), at), at);
  EXPECT_EQ(pacer.Due(Frames(104), at), at + kFrame);  // four frames in the time of one
  pacer.Anchor(Frames(104), at + kFrame, 0.25);
  EXPECT_EQ(pacer.Due(Frames(105), at + kFrame), at + kFrame + 4 * kFrame);
  EXPECT_EQ(pacer.Dropped(), 0ns);
}

TEST(Pacer, AFrameIsPastOnlyOnceItsMomentHasGone) {
  Pacer pacer(kStart);
  EXPECT_FALSE(pacer.IsPast(Frames(2), kStart + 2 * kFrame));
  EXPECT_TRUE(pacer.IsPast(Frames(2), kStart + 2 * kFrame + 1ns));
  pacer.Anchor(0, kStart, 8);
  EXPECT_TRUE(pacer.IsPast(Frames(2), kStart + kFrame));  // at x8, due after an eighth of a frame each
}

}  // namespace
