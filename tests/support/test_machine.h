// A fresh machine for one test: its trace, its standard output and its
// retraces kept in memory.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/clock/clock.h"
#include "machine/dos/program_end.h"
#include "machine/machine.h"
#include "show/state/show_state.h"

// Keeps the retraces' times; the machine's frames only when asked to.
class RecordingSink : public FrameSink {
 public:
  bool WantsFrame(uint64_t) const override { return keepFrames; }
  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override {
    times.push_back(time);
    if (frame) frames.push_back(*frame);
    if (onRetrace) onRetrace(retrace);
  }
  bool keepFrames = false;
  std::vector<Ticks> times;
  std::vector<Image> frames;
  std::function<void(uint64_t)> onRetrace;
};

// A machine with the show's storage, bound to the test's thread while it
// lives, so that the test can call the show's steps and the machine's
// services directly.
struct TestMachine {
  explicit TestMachine(std::optional<uint32_t> seed = 1, std::optional<Ticks> breakAt = std::nullopt,
                       const PcProfile* pc = nullptr) {
    MachineConfig config;
    config.pc = pc;
    config.sink = &sink;
    config.trace = &trace;
    config.seed = seed;
    config.breakAt = breakAt;
    config.console = &console;
    StartMachine(config);
  }
  // Trace lines with the time stripped ("out 3c8 00").
  std::vector<std::string> Events() const;
  // Whole trace lines ("14268 retrace 1").
  std::vector<std::string> Lines() const;

  TraceLog trace;
  std::string console;
  RecordingSink sink;
  Machine machine{std::make_unique<ShowState>()};
  MachineOnThread bound{machine};
};

// The lines of a trace with the time stripped ("out 3c8 00").
std::vector<std::string> EventsOf(const std::string& trace);

// Runs `body` and returns the status it ends the program with, or nullopt if it returns.
std::optional<int> EndStatusOf(const std::function<void()>& body);

// The palette indices found in `cells` character cells of the 320x200 screen
// from (column, row) rightwards.
std::set<uint8_t> CellValues(int column, int row, int cells = 1);

// The events of a trace that are of one kind ("out", "retrace", ...).
std::vector<std::string> EventsOfKind(const std::vector<std::string>& events, const std::string& kind);
