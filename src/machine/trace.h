// The machine trace: one event a line, "TIME KIND ARGS", TIME in whole
// microseconds of virtual time.
#pragma once
#include <cstdio>
#include <string>

class TraceLog {
 public:
  // Lines go to `file` when given (flushed in large blocks), else they stay in Text().
  explicit TraceLog(std::FILE* file = nullptr) : file_(file) {}
  ~TraceLog() { Flush(); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Flush();
  // Whether every line so far reached the file.
  bool Ok() const { return ok_; }
  const std::string& Text() const { return text_; }

 private:
  std::FILE* file_;
  std::string text_;
  bool ok_ = true;
};

// Appends an event at the current virtual time to the machine's trace
// (Trace in machine.h checks that there is one first).
void TraceEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
