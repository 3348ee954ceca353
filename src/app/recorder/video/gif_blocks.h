// A frame's rectangle cut into blocks of at most 256 colours each: bands of
// whole rows, and a row of more colours cut into pieces.
#pragma once
#include <cstdint>
#include <vector>

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Colours of one block, each with its index in the block's table.
class BlockColours {
 public:
  BlockColours() { Clear(); }
  void Clear();
  // The colour's index, added if new; -1 when the table is full.
  int Add(uint32_t colour);
  // The index of a colour in the table (it must be there).
  int IndexOf(uint32_t colour) const;
  const std::vector<uint32_t>& Colours() const { return colours_; }

 private:
  static constexpr int kSlots = 1024;
  static int Slot(uint32_t colour) { return int((colour * 2654435761u) >> 22); }
  int Find(uint32_t colour) const;

  std::vector<uint32_t> colours_;
  int16_t index_[kSlots];
  uint32_t key_[kSlots];
};

// `pixels` is `pitch` pixels a row; the blocks cover `rect` exactly, in order.
std::vector<PixelRect> SplitIntoBlocks(const uint32_t* pixels, int pitch, const PixelRect& rect);
