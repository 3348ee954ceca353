// How a recording goes: a progress line on standard error while it runs, and
// with MUD_TIMINGS=1 in the environment the time taken by each stage at the end.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

enum class Stage { kScanOut, kScaling, kEncoding };

class RecordProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // `line`: draw the progress line; `timings`: report the stages at the end.
  RecordProgress(std::FILE* out, bool line, bool timings);
  // On standard error: the line for a video when it is a terminal, timings if MUD_TIMINGS=1.
  static RecordProgress ForStandardError(bool video);

  // Whether a progress line is drawn, and how many retraces the show has.
  bool DrawsLine() const { return line_; }
  void SetShowLength(uint64_t retraces) { length_ = retraces; }

  void Add(Stage stage, Clock::duration time) { stages_[int(stage)] += time; }
  void Frame(uint64_t retrace);  // redraws the line a few times a second
  void End();

 private:
  void Draw();

  std::FILE* out_;
  bool line_, timings_;
  Clock::time_point start_ = Clock::now(), drawn_{};
  uint64_t retrace_ = 0, length_ = 1;
  Clock::duration stages_[3]{};
};

// Adds the time from its making to its end to a stage.
class StageTimer {
 public:
  StageTimer(RecordProgress& progress, Stage stage) : progress_(progress), stage_(stage) {}
  ~StageTimer() { progress_.Add(stage_, RecordProgress::Clock::now() - start_); }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  RecordProgress& progress_;
  Stage stage_;
  RecordProgress::Clock::time_point start_ = RecordProgress::Clock::now();
};
