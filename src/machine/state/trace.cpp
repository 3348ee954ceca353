#include "machine/state/trace.h"

#include <cstdarg>
#include <cstdio>

void TraceLog::Add(const char* format, ...) {
  char line[96];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  text_.append(line, n < int(sizeof line) ? size_t(n) : sizeof line - 1);
  text_ += '\n';
  if (writer_ && text_.size() >= (1 << 16)) Flush();
}

void TraceLog::Flush() {
  if (!writer_ || text_.empty()) return;
  if (ok_ && !writer_(text_)) ok_ = false;
  text_.clear();
}

void TraceEvent(const char* format, ...) {
  TraceLog* log = Host().trace;
  char event[80];
  va_list args;
  va_start(args, format);
  std::vsnprintf(event, sizeof event, format, args);
  va_end(args);
  log->Add("%llu %s", static_cast<unsigned long long>(TicksToMicroseconds(Now())), event);
}
