// What the lines of an image were drawn from, where one line drawer drew
// them from the 256-colour mode's memory: each line's row of 320 bytes and
// the serial of the drawer's colour table then. A line whose row and
// colours are as they were shows what it showed, whatever else changed;
// two lines of the same row whose colours have not changed between them
// show the same. Neither needs a look at the pixels.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/scanout/picture_format.h"

// The serial of a line blanked in an indexed image: black, not a colour table's.
constexpr uint64_t kBlankedLine = UINT64_MAX;

struct LineSources {
  // One a line: the colour table's serial; 0 where the line was drawn
  // otherwise (text, blanked, widened, by another drawer) or not at all.
  std::vector<uint64_t> serials;
  std::vector<uint8_t> rows;  // kScreenWidth bytes a line

  void Forget() {
    serials.assign(size_t(kScanLines), 0);
    rows.resize(size_t(kScanLines) * kScreenWidth);
  }
  bool Known(int line) const { return size_t(line) < serials.size() && serials[size_t(line)] != 0; }
  const uint8_t* Row(int line) const { return &rows[size_t(line) * kScreenWidth]; }
  bool SameRow(int line, const uint8_t* row) const { return std::memcmp(Row(line), row, kScreenWidth) == 0; }
  void Record(int line, const uint8_t* row, uint64_t serial) {
    serials[size_t(line)] = serial;
    std::memcpy(&rows[size_t(line) * kScreenWidth], row, kScreenWidth);
  }
};
