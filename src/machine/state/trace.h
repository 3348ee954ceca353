// The machine trace: one event a line, "TIME KIND ARGS", TIME in whole
// microseconds of virtual time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "machine/state/current_machine.h"

// Takes a block of whole lines; returns whether all of it got there.
using TraceWriter = std::function<bool(const std::string& lines)>;

class TraceLog {
 public:
  // Lines go to `writer` when given (in large blocks), else they stay in
  // Text(). After a block that did not get there, no more are written.
  explicit TraceLog(TraceWriter writer = nullptr) : writer_(std::move(writer)) {}
  ~TraceLog() { Flush(); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A line as it stands, without its newline.
  void AddLine(std::string_view line);
  void Flush();
  // Whether every line so far reached the file.
  bool Ok() const { return ok_; }
  const std::string& Text() const { return text_; }

 private:
  TraceWriter writer_;
  std::string text_;
  bool ok_ = true;
};

// Appends an event at the current virtual time to the machine's trace
// (Trace checks that there is one first).
void TraceEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An event for the trace; an untraced run does not even format it.
template <typename... Args>
void Trace(const char* format, Args... args) {
  if (Host().trace) TraceEvent(format, args...);
}

// A port access, "out PPP VV" or "in PPP VV" (`kind`; the port in at least
// three hex digits, the value in two), as TraceEvent would write it: made
// by hand, as the show writes the ports about a million times.
void TracePortEvent(const char* kind, uint16_t port, uint8_t value);
inline void TracePort(const char* kind, uint16_t port, uint8_t value) {
  if (Host().trace) TracePortEvent(kind, port, value);
}
