// The virtual clock: retraces at the VGA's rate, waits that cost nothing.
#include <gtest/gtest.h>

#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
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

// The polling rule: a read of Input Status costs no time, but a loop that
// polls it moves the clock on to the moment its answer changes.
struct PollCase {
  const char* what;
  Ticks start;
  void (*accesses)();
  Ticks end;  // where the clock must stand afterwards
};

bool StatusInRetrace() { return PortIn(kInputStatusPort) & kStatusVerticalRetrace; }

// A loop with a write between its reads, as a frame's code may make.
void PollWithWritesUntil(bool inRetrace) {
  for (int reads = 0; StatusInRetrace() != inRetrace;) {
    PortOut(kDacWriteIndexPort, 0);
    ASSERT_LT(++reads, 100) << "the loop does not end";
  }
}

const PollCase kPollCases[] = {
    {"a single read", 1000, [] { EXPECT_FALSE(StatusInRetrace()); }, 1000},
    {"reads with other accesses between them", 1000,
     [] {
       EXPECT_FALSE(StatusInRetrace());
       PortOut(kCrtcIndexPort, 0x09);
       EXPECT_FALSE(StatusInRetrace());
     },
     1000},
    {"reads with work between them", 1000,
     [] {
       EXPECT_FALSE(StatusInRetrace());
       BiosWriteCharacter('A', 7, 0);
       EXPECT_FALSE(StatusInRetrace());
     },
     1000},
    {"a read repeated: on to the retrace", 1000,
     [] {
       PortIn(kInputStatusPort);
       EXPECT_TRUE(StatusInRetrace());
     },
     RetraceStart(1)},
    {"repeated again: on to its end", 1000,
     [] {
       PortIn(kInputStatusPort);
       PortIn(kInputStatusPort);
       EXPECT_FALSE(StatusInRetrace());
     },
     RetraceStart(1) + kRetraceTicks},
    {"a loop with writes waits for the retrace", 1000, [] { PollWithWritesUntil(true); }, RetraceStart(1)},
    {"a loop with writes waits for its end", RetraceStart(2) + 5, [] { PollWithWritesUntil(false); },
     RetraceStart(2) + kRetraceTicks},
    // The stretch and wobble frames: one read to reset the flip-flop, writes,
    // then the retrace wait, whose first read may not move the clock either.
    {"a flip-flop reset, writes, then the retrace wait", 1000,
     [] {
       PortIn(kInputStatusPort);
       PortOut(kAttributePort, 0x34);
       PortOut(kAttributePort, 0x17);
       EXPECT_EQ(Now(), 1000u);
       WaitForRetrace();
     },
     RetraceStart(1)},
};

TEST(Clock, StatusReadsCostNothingAndPollingLoopsMoveToTheChange) {
  for (const PollCase& c : kPollCases) {
    SCOPED_TRACE(c.what);
    TestMachine machine;
    AdvanceClockTo(c.start);
    c.accesses();
    EXPECT_EQ(Now(), c.end);
  }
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
