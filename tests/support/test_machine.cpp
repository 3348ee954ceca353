/*
 * Turns what a machine under test leaves behind into values to compare: the trace text is split
 * into lines, stripped of times and sifted by kind, and screen cells become sets of palette
 * indices.
 */
#include "support/test_machine.h"

#include <sstream>

std::vector<std::string> TestMachine::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(trace.Text());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> EventsOf(const std::string& trace) {
  std::vector<std::string> events;
  std::istringstream in(trace);
  // "14268 retrace 1" gives "retrace 1"; a line without a space stays whole, since npos + 1 wraps
  // to 0.
  for (std::string line; std::getline(in, line);) events.push_back(line.substr(line.find(' ') + 1));
  return events;
}

std::vector<std::string> TestMachine::Events() const { return EventsOf(trace.Text()); }

std::optional<int> EndStatusOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return std::nullopt;
}

std::vector<std::string> EventsOfKind(const std::vector<std::string>& events, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    // The added space keeps kind "out" from matching a longer word.
    if (e.compare(0, kind.size() + 1, kind + " ") == 0) out.push_back(e);
  }
  return out;
}

std::set<uint8_t> CellValues(int column, int row, int cells) {
  std::set<uint8_t> values;
  for (int y = row * 8; y < row * 8 + 8; ++y) {
    for (int x = column * 8; x < (column + cells) * 8; ++x) values.insert(CurrentState().vga.graphics[y * 320 + x]);
  }
  return values;
}
