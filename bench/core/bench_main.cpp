// Runs the benchmarks, then sets each figure beside its limit from the same
// run: another benchmark (a plain copy of as many bytes) or a fixed time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Goal {
  const char* what;
  const char* figure;  // benchmark name
  const char* limit;   // benchmark name, or nullptr for limitMs
  double limitMs;
  double maxRatio;  // the goal: figure < maxRatio * limit
};

constexpr Goal kGoals[] = {
    {"scanout of one 640x400 frame (mode 13h)", "ScanOutFrame/mode13h", "CopyFrame/mode13h", 0, 2},
    {"scanout of one 720x400 frame (text mode)", "ScanOutFrame/text", "CopyFrame/text", 0, 2},
    {"whole show, no output", "ShowHeadless", nullptr, 50, 1},
    {"whole show, no output, on a 386SX-16", "ShowHeadlessOnPc/0", "ShowHeadless", 0, 2},
    {"whole show, no output, on a 486DX2-66", "ShowHeadlessOnPc/1", "ShowHeadless", 0, 2},
    {"whole show, no output, on a Pentium 100", "ShowHeadlessOnPc/2", "ShowHeadless", 0, 2},
    {"whole show, a sink that wants no frame", "ShowNoFramesWanted", nullptr, 50, 1},
    {"whole show, every frame drawn", "ShowScannedOut", "CopyShowFrames", 0, 2},
    {"viewer: a seek to the show's last frame", "SeekToRetrace/5643", nullptr, 100, 1},
    // A pass over the scaled picture: under what scaling it costs (the
    // scaler reads the small frame and only writes the picture, the look
    // reads and writes it), with room for half of that again.
    {"CRT look over a 1440x1080 picture", "CrtLookOverFrame/1440/1080", "ScaleToWindow/1440/1080", 0, 1.5},
    {"CRT look over a 960x720 picture", "CrtLookOverFrame/960/720", "ScaleToWindow/960/720", 0, 1.5},
};

// The console report, and each benchmark's CPU time per iteration kept by
// name: the median when it was repeated.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      cpuMs[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
          run.GetAdjustedCPUTime() * 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  std::map<std::string, double> cpuMs;
};

void PrintGoals(const std::map<std::string, double>& cpuMs) {
  std::printf("\n%-42s %12s %12s %7s %6s\n", "figure (CPU time)", "value", "limit", "ratio", "goal");
  for (const Goal& g : kGoals) {
    auto figure = cpuMs.find(g.figure);
    auto limit = g.limit ? cpuMs.find(g.limit) : cpuMs.end();
    if (figure == cpuMs.end() || (g.limit && limit == cpuMs.end())) continue;
    double limitMs = g.limit ? limit->second : g.limitMs;
    double ratio = figure->second / limitMs;
    std::printf("%-42s %9.3f ms %9.3f ms %6.2fx  < %gx %s\n", g.what, figure->second, limitMs, ratio, g.maxRatio,
                ratio < g.maxRatio ? "ok" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintGoals(reporter.cpuMs);
  return 0;
}
