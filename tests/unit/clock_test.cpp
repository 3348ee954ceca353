// The virtual clock: retraces at the VGA's rate, waits that cost nothing.
#include <gtest/gtest.h>

#include "machine/adapter.h"
#include "machine/ports.h"
#include "machine/runtime.h"
#include "support/test_machine.h"

namespace {

TEST(Clock, RetraceKBeginsAtKTimes359200DotClockTicks) {
  TestMachine machine;
  for (uint64_t k = 1; k <= 3; ++k) {
    WaitForRetrace();
    EXPECT_EQ(Now(), k * 359200);
  }
  EXPECT_EQ(machine.sink.times, (std::vector<Ticks>{359200, 718400, 1077600}));
  // 359200 / 25.175 MHz = 14268.12 us; the trace shows whole microseconds.
  EXPECT_EQ(EventsOfKind(machine.Events(), "retrace").size(), 3u);
  EXPECT_EQ(machine.Lines()[1], "14268 retrace 1");
}

TEST(Clock, WaitForRetraceInsideARetraceWaitsForTheNextOne) {
  TestMachine machine;
  WaitForRetrace();
  AdvanceClockTo(Now() + kRetraceTicks / 2);  // still in the sync pulse
  WaitForRetrace();
  EXPECT_EQ(Now(), RetraceStart(2));
}

TEST(Clock, ASingleStatusReadTakesNoTimeAPollingLoopMovesToTheChange) {
  TestMachine machine;
  AdvanceClockTo(1000);
  EXPECT_EQ(PortIn(kInputStatusPort) & kStatusVerticalRetrace, 0);
  EXPECT_EQ(Now(), 1000u);
  PortOut(kCrtcIndexPort, 0x09);  // anything between two reads: not polling
  PortIn(kInputStatusPort);
  EXPECT_EQ(Now(), 1000u);
  EXPECT_NE(PortIn(kInputStatusPort) & kStatusVerticalRetrace, 0);  // polled: clock at the retrace
  EXPECT_EQ(Now(), RetraceStart(1));
  EXPECT_EQ(PortIn(kInputStatusPort) & kStatusVerticalRetrace, 0);  // polled again: its end
  EXPECT_EQ(Now(), RetraceStart(1) + kRetraceTicks);
}

TEST(Clock, WaitMillisecondsAdvancesExactlyAndAnnouncesTheRetracesOnTheWay) {
  TestMachine machine;
  WaitMilliseconds(1000);
  EXPECT_EQ(Now(), 1000 * kTicksPerMillisecond);
  EXPECT_EQ(machine.sink.times.size(), 70u);  // 1000 ms / 14.268 ms
  WaitMilliseconds(0);
  EXPECT_EQ(Now(), 1000 * kTicksPerMillisecond);
  std::vector<std::string> events = machine.Events();
  EXPECT_EQ(events.front(), "wait 1000");
  EXPECT_EQ(events.back(), "wait 0");
}

TEST(Clock, RetraceIsTracedBeforeOtherEventsOfTheSameInstant) {
  TestMachine machine;
  WaitForRetrace();
  PortOut(kDacWriteIndexPort, 0);
  std::vector<std::string> lines = machine.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0 in 3da 00");
  EXPECT_EQ(lines[1], "14268 retrace 1");
  EXPECT_EQ(lines[2], "14268 in 3da 09");
  EXPECT_EQ(lines[3], "14268 out 3c8 00");
}

}  // namespace
