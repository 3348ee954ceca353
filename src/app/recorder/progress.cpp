/*
 * Measures a recording against the wall clock. Frame notes each retrace and redraws the line at
 * intervals, Add collects stage times, and End draws the last state and then reports the stages.
 * Both outputs are optional and independent of each other.
 */
#include "app/recorder/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/clock/clock.h"

namespace {

constexpr double kSecondsPerRetrace = double(kTicksPerFrame) / (kTicksPerMillisecond * 1000.0);

double Seconds(RecordProgress::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string MinutesSeconds(double seconds, bool tenths) {
  char text[32];
  int whole = int(seconds);
  if (tenths) {
    const int minutes = whole / 60;
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, seconds - minutes * 60);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

RecordProgress::RecordProgress(std::FILE* out, bool line, bool timings) : out_(out), line_(line), timings_(timings) {}

RecordProgress RecordProgress::ForStandardError(bool video) {
  const char* timings = std::getenv("MUD_TIMINGS");
  // The line needs a terminal, since it redraws itself in place; the timings also go to a
  // redirected stream.
  return RecordProgress(stderr, video && ::isatty(STDERR_FILENO) == 1, timings && std::strcmp(timings, "1") == 0);
}

void RecordProgress::Frame(uint64_t retrace) {
  // Stored before the early returns, so that End draws the last retrace even if its own redraw was
  // skipped.
  retrace_ = retrace;
  if (!line_) return;
  Clock::time_point now = Clock::now();
  if (now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  Draw();
}

void RecordProgress::Draw() {
  constexpr int kBarWidth = 20;
  // Capped, so that length_ - done cannot wrap below zero and the bar cannot outgrow its buffer.
  const uint64_t done = std::min(retrace_, length_);
  const double elapsed = Seconds(Clock::now() - start_);
  const double shown = double(retrace_) * kSecondsPerRetrace;
  const double speed = elapsed > 0 ? shown / elapsed : 0;
  // Assumes the pace so far holds: 200 of 1000 retraces in 10 s leave 10 * 800 / 200 = 40 s.
  const double left = done > 0 ? elapsed * double(length_ - done) / double(done) : 0;
  char bar[kBarWidth + 1];
  // 250 of 1000 fill 5 of the 20 places. length_ starts at 1, so drawing before SetShowLength does
  // not divide by zero.
  int filled = int(done * kBarWidth / length_);
  std::memset(bar, '#', filled);
  std::memset(bar + filled, '.', kBarWidth - filled);
  bar[kBarWidth] = '\0';
  std::fprintf(out_, "\r[%s] %llu/%llu frames  %s of %s  %.2fx realtime  %s left ", bar,
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(length_),
               MinutesSeconds(shown, true).c_str(), MinutesSeconds(double(length_) * kSecondsPerRetrace, true).c_str(),
               speed, MinutesSeconds(left, false).c_str());
  // The line has no newline, so it might otherwise stay in the stream's buffer.
  std::fflush(out_);
}

void RecordProgress::End() {
  if (line_) {
    Draw();
    std::fputc('\n', out_);
  }
  if (!timings_) return;
  const double total = Seconds(Clock::now() - start_);
  const double scanOut = Seconds(stages_[int(Stage::kScanOut)]);
  const double scaling = Seconds(stages_[int(Stage::kScaling)]);
  const double encoding = Seconds(stages_[int(Stage::kEncoding)]);
  // The show has no timer: it gets whatever the three stages leave, including any untimed work.
  // This holds as long as stage timers do not overlap.
  const double show = total - scanOut - scaling - encoding;
  auto share = [total](double part) { return total > 0 ? 100 * part / total : 0; };
  std::fprintf(out_,
               "timings: %.2f s in all: show %.2f s (%.0f%%), scanout %.2f s (%.0f%%), scaling %.2f s (%.0f%%), "
               "encoding %.2f s (%.0f%%)\n",
               total, show, share(show), scanOut, share(scanOut), scaling, share(scaling), encoding, share(encoding));
}
