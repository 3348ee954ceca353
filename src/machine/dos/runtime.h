// The run-time support and DOS services the show relies on.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

// Start-up: a mode other than 0..3 or 7 is replaced by 03h; the attribute
// under the cursor, blink bit cleared, becomes the normal attribute.
void RuntimeStartup();

// The run-time's real-number rounding: to the nearest integer, halves away from zero.
inline long RoundHalfAway(double x) { return std::lround(x); }

void SeedRandomFromClock();
// state := state * 134775813 + 1 (mod 2^32); result (state * n) div 2^32.
uint16_t RandomBelow(uint16_t n);

// A busy wait of n milliseconds of virtual time.
void WaitMilliseconds(uint16_t n);

void SetTextMode80x25();
void SetTextColour(uint8_t colour);
// The characters of `line` from the cursor in the current attribute, then a
// line end. A break request pending is acted on after the line end.
void WriteConsoleLine(std::string_view line);

// Writes the run-time error report and ends the program with `code`; the
// location names the failing call site as segment:offset.
[[noreturn]] void StopWithRunError(uint16_t code, uint16_t segment = 0, uint16_t offset = 0);

// The normal end: status 0, or 255 after the caret C of a pending break.
[[noreturn]] void EndProgram();

// Standard output, as DOS writes it: to the console and onto the screen.
void WriteStandardOutput(std::string_view text);
