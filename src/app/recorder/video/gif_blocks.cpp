#include "app/recorder/video/gif_blocks.h"

#include <algorithm>

namespace {

constexpr int kMaxColours = 256;

// Whether the pixels [x, end) of a row, added to `table`, fit in it; the
// table then holds them too.
bool AddPixels(BlockColours& table, const uint32_t* row, int x, int end) {
  for (; x < end; ++x) {
    if (table.Add(row[x]) < 0) return false;
  }
  return true;
}

void Refill(BlockColours& table, const std::vector<uint32_t>& colours) {
  table.Clear();
  for (uint32_t c : colours) table.Add(c);
}

}  // namespace

void BlockColours::Clear() {
  colours_.clear();
  std::fill(std::begin(index_), std::end(index_), int16_t(-1));
}

int BlockColours::Find(uint32_t colour) const {
  int slot = Slot(colour);
  while (index_[slot] >= 0 && key_[slot] != colour) slot = (slot + 1) % kSlots;
  return slot;
}

int BlockColours::Add(uint32_t colour) {
  const int slot = Find(colour);
  if (index_[slot] >= 0) return index_[slot];
  if (int(colours_.size()) == kMaxColours) return -1;
  key_[slot] = colour;
  index_[slot] = int16_t(colours_.size());
  colours_.push_back(colour);
  return index_[slot];
}

int BlockColours::IndexOf(uint32_t colour) const { return index_[Find(colour)]; }

std::vector<PixelRect> SplitIntoBlocks(const uint32_t* pixels, int pitch, const PixelRect& rect) {
  std::vector<PixelRect> blocks;
  BlockColours table;
  const int end = rect.x + rect.width;
  for (int y = rect.y; y < rect.y + rect.height;) {
    // A band of as many whole rows as fit in one table.
    table.Clear();
    int rows = 0;
    while (y + rows < rect.y + rect.height) {
      const std::vector<uint32_t> before = table.Colours();
      if (!AddPixels(table, pixels + size_t(y + rows) * pitch, rect.x, end)) {
        Refill(table, before);
        break;
      }
      ++rows;
    }
    if (rows > 0) {
      blocks.push_back({rect.x, y, rect.width, rows});
      y += rows;
      continue;
    }
    // A row of more than 256 colours: pieces of it.
    const uint32_t* row = pixels + size_t(y) * pitch;
    for (int x = rect.x; x < end;) {
      table.Clear();
      int stop = x;
      while (stop < end && table.Add(row[stop]) >= 0) ++stop;
      blocks.push_back({x, y, stop - x, 1});
      x = stop;
    }
    ++y;
  }
  return blocks;
}
