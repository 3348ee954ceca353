/*
 * Gathers event lines in memory and hands them to the writer in blocks, or keeps them all when
 * there is no writer. Both event functions stamp the current virtual time and end in AddLine, one
 * through printf formatting, the other digit by digit.
 */
#include "machine/state/trace.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void TraceLog::Add(const char* format, ...) {
  char line[96];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the untruncated length, so a line of 96 characters or more is cut to the 95
  // that fit before the null.
  AddLine({line, n < int(sizeof line) ? size_t(n) : sizeof line - 1});
}

void TraceLog::AddLine(std::string_view line) {
  text_ += line;
  text_ += '\n';
  if (writer_ && text_.size() >= (1 << 16)) Flush();
}

void TraceLog::Flush() {
  if (!writer_ || text_.empty()) return;
  if (ok_ && !writer_(text_)) ok_ = false;
  // Dropped even after a failed write: ok_ stays false and later blocks are discarded here too.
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

namespace {

// `value` in lower-case hex digits, at least `digits` of them, at `at`; past them.
char* Hex(char* at, char* end, unsigned value, int digits) {
  char* last = std::to_chars(at, end, value, 16).ptr;
  const int written = int(last - at);
  if (written >= digits) return last;
  // For 3Ch in three digits, "3c" moves one place right and a zero fills the gap: "03c".
  std::memmove(at + (digits - written), at, size_t(written));
  std::fill_n(at, digits - written, '0');
  return at + digits;
}

}  // namespace

void TracePortEvent(const char* kind, uint16_t port, uint8_t value) {
  char line[48];
  char* const end = line + sizeof line;
  char* at = std::to_chars(line, end, static_cast<unsigned long long>(TicksToMicroseconds(Now()))).ptr;
  *at++ = ' ';
  for (const char* k = kind; *k != '\0'; ++k) *at++ = *k;
  *at++ = ' ';
  at = Hex(at, end, port, 3);
  *at++ = ' ';
  at = Hex(at, end, value, 2);
  Host().trace->AddLine({line, size_t(at - line)});
}
