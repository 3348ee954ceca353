/*
 * Gives the program its console output, random numbers, waits and ways to end. In text mode
 * console lines go straight into video memory and advance the BIOS cursor fields; in graphics they
 * pass through the BIOS teletype. Every ending goes through ExitProgram, whose throw unwinds to
 * the catcher, so nothing after such a call runs.
 */
#include "machine/dos/runtime.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "machine/clock/clock.h"
#include "machine/clock/work_time.h"
#include "machine/devices/bios.h"
#include "machine/dos/program_end.h"
#include "machine/state/break_request.h"
#include "machine/state/trace.h"

namespace {

constexpr int kColumns = 80, kRows = 25;

// Direct writes into the text page, as the run-time's console does.
void PutConsoleCell(uint8_t character) {
  MachineState& m = CurrentState();
  BiosState& b = m.bios;
  // Two bytes a cell, character then attribute: row 2, column 5 is at (160 + 5) * 2 = 330.
  size_t cell = (size_t(b.cursorRow) * kColumns + b.cursorColumn) * 2;
  m.vga.text()[cell] = character;
  m.vga.text()[cell + 1] = m.runtime.textAttribute;
}

void ScrollConsole() {
  SpendWork(Work::kConsoleScroll);
  const auto text = CurrentState().vga.text();
  constexpr size_t rowBytes = kColumns * 2;
  for (size_t i = 0; i < (kRows - 1) * rowBytes; ++i) text[i] = text[i + rowBytes];
  for (size_t i = (kRows - 1) * rowBytes; i < kRows * rowBytes; i += 2) {
    text[i] = ' ';
    text[i + 1] = CurrentState().runtime.textAttribute;
  }
}

void ConsoleNewLine() {
  BiosState& b = CurrentState().bios;
  b.cursorColumn = 0;
  if (b.cursorRow + 1 < kRows) ++b.cursorRow;
  else ScrollConsole();
}

// Control characters get no special treatment here: each is stored as a glyph and takes a column.
// Only the BIOS cursor fields move; the caller updates the hardware cursor afterwards.
void WriteConsoleText(std::string_view text) {
  MachineState& m = CurrentState();
  for (char c : text) {
    SpendWork(Work::kConsoleCharacter);
    PutConsoleCell(uint8_t(c));
    if (++m.bios.cursorColumn == kColumns) ConsoleNewLine();
  }
}

void WriteToConsoleOutput(std::string_view text) {
  std::string* capture = Host().console;
  if (capture) {
    capture->append(text);
    return;
  }
  // A closed or full standard output loses the text, nothing more.
  while (!text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    // An interrupted write is tried again with the same text; a partial one goes on from where it
    // stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(size_t(n));
  }
}

[[noreturn]] void StopForBreak() {
  WriteStandardOutput("^C\r\n");
  ExitProgram(255);
}

}  // namespace

void ExitProgram(int status) {
  Trace("exit %d", status);
  if (TraceLog* trace = Host().trace) trace->Flush();
  throw ProgramEnd{status};
}

void RuntimeStartup() {
  MachineState& m = CurrentState();
  if (!IsTextMode(m.vga.mode)) SetVideoMode(kModeText80x25);
  if (IsTextMode(m.vga.mode)) {
    size_t cell = (size_t(m.bios.cursorRow) * kColumns + m.bios.cursorColumn) * 2;
    // The colours already under the cursor become the normal ones, without bit 7, the blink bit:
    // 87h gives 07h.
    m.runtime.normalAttribute = m.vga.text()[cell + 1] & 0x7F;
  }
  m.runtime.textAttribute = m.runtime.normalAttribute;
}

void SeedRandomFromClock() {
  MachineState& m = CurrentState();
  // A given seed replaces the clock, which makes the random sequence repeatable.
  if (m.runtime.seed) {
    m.runtime.randomState = m.runtime.seedUsed = *m.runtime.seed;
    return;
  }
  const TimeOfDay& t0 = m.runtime.startTime;
  uint64_t hundredths = ((uint64_t(t0.hour) * 60 + t0.minute) * 60 + t0.second) * 100 + t0.hundredths +
                        Now() / (kTicksPerMillisecond * 10);
  // Running past midnight wraps to the start of the day.
  hundredths %= 24ull * 60 * 60 * 100;
  uint32_t hour = uint32_t(hundredths / 360000), minute = uint32_t(hundredths / 6000 % 60);
  uint32_t second = uint32_t(hundredths / 100 % 60), hund = uint32_t(hundredths % 100);
  // Seconds and hundredths fill the high word, hour and minute the low: 01:02:03.04 gives
  // 03040102h.
  m.runtime.randomState = m.runtime.seedUsed = (second * 256 + hund) * 65536u + hour * 256 + minute;
}

uint16_t RandomBelow(uint16_t n) {
  uint32_t& state = CurrentState().runtime.randomState;
  state = state * 134775813u + 1u;
  // The high half of the product scales the state to 0..n-1: state 80000000h with n = 10 gives 5.
  // For n = 0 the result is 0, though the state still advances.
  return uint16_t((uint64_t(state) * n) >> 32);
}

void WaitMilliseconds(uint16_t n) {
  Trace("wait %u", n);
  AdvanceClockTo(Now() + Ticks(n) * kTicksPerMillisecond);
}

void SetTextMode80x25() {
  SetVideoMode(kModeText80x25);
  CurrentState().runtime.textAttribute = CurrentState().runtime.normalAttribute;
}

void SetTextColour(uint8_t colour) {
  uint8_t& attribute = CurrentState().runtime.textAttribute;
  // Keeps the background in bits 4 to 6 and clears blink: 17h with colour 0Eh becomes 1Eh.
  attribute = (attribute & 0x70) | (colour & 0x0F);
}

void WriteConsoleLine(std::string_view line) {
  MachineState& m = CurrentState();
  if (IsTextMode(m.vga.mode)) {
    WriteConsoleText(line);
    ConsoleNewLine();
    // The direct writes left the hardware cursor behind; this call brings it to the new position.
    BiosSetCursor(m.bios.cursorRow, m.bios.cursorColumn);
  } else {
    for (char c : line) BiosTeletype(uint8_t(c), 7);
    BiosTeletype('\r', 7);
    BiosTeletype('\n', 7);
  }
  // Tested after the line is out, so a break never cuts a line short.
  if (BreakRequested()) StopForBreak();
}

void WriteStandardOutput(std::string_view text) {
  WriteToConsoleOutput(text);
  for (char c : text) BiosTeletype(uint8_t(c), 7);
}

void StopWithRunError(uint16_t code, uint16_t segment, uint16_t offset) {
  char report[48];
  // At most 35 characters, with a five-digit code, so the report always fits.
  int n = std::snprintf(report, sizeof report, "Runtime error %03u at %04X:%04X.\r\n", code, segment, offset);
  WriteStandardOutput(std::string_view(report, size_t(n)));
  ExitProgram(code);
}

void EndProgram() {
  // A pending break wins over the normal end: status 255, not 0.
  if (BreakRequested()) StopForBreak();
  ExitProgram(0);
}
