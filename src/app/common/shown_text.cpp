/*
 * Makes text fit for a one-line message. Text without control characters skips the escaping
 * altogether, so ordinary names keep their backslashes and quotes as they are.
 */
#include "app/common/shown_text.h"

#include <cstdio>

namespace {

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 names, don't turn negative and
// count as below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool HoldsControl(const std::string& text) {
  for (unsigned char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// Control characters escaped; in the quoted form a backslash and a quote too.
std::string Escaped(const std::string& text, bool quoted) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Inside $'...' a bare backslash would start an escape and a bare quote would end the
      // string.
      case '\\': out += quoted ? "\\\\" : "\\"; break;
      case '\'': out += quoted ? "\\'" : "'"; break;
      default:
        if (IsControl(c)) {
          // Room for four characters and the terminating zero: 0x1b becomes \x1b.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += char(c);
        }
    }
  }
  return out;
}

}  // namespace

std::string Shown(const std::string& text) { return HoldsControl(text) ? "$'" + Escaped(text, true) + "'" : text; }

std::string Quoted(const std::string& text) { return HoldsControl(text) ? Shown(text) : "'" + text + "'"; }

std::string OneLine(const std::string& text) { return HoldsControl(text) ? Escaped(text, false) : text; }
