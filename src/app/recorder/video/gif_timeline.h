// When a GIF's frames show, in whole centiseconds from the clip's start.
//
// Browsers show a delay under 2 cs for 10 cs, and every image block is a
// frame to them, so each block lasts at least 2 cs. A frame of n blocks (more
// than 256 colours: the DAC changed while it was drawn) is drawn band by band
// over 2(n - 1) cs before its picture is whole: meanwhile a player shows its
// first bands over the rest of the picture before, as a screen being redrawn
// from the top. Those 2 cs steps are taken from the frame before
// where it can keep 2 cs of its own, else from the frame's own time: its
// whole picture comes within its own time or the frame is left out, the one
// before staying on screen instead. So every whole picture (but a first one
// too long to draw, which has no time before it) is the frame on screen at
// its instant, and the clip keeps the show's time: nothing drifts.
#pragma once
#include <cstdint>
#include <optional>

class GifTimeline {
 public:
  // The shortest delay browsers honour.
  static constexpr int64_t kShortestDelay = 2;

  struct Placement {
    int64_t firstBlock;  // when the frame's first block shows
    int64_t whole;       // when its last block shows: the whole picture
    bool operator==(const Placement&) const = default;
  };

  // Places the frame on screen from `start` to `end`, drawn in `blocks`
  // blocks over the frame placed before it; nothing when it is left out.
  // The first frame, from 0, is always placed.
  std::optional<Placement> Place(int64_t start, int64_t end, int blocks);

  // Where the last frame placed ends in a clip that ends at `end`: there,
  // unless a first frame longer to draw than the clip needs more.
  int64_t End(int64_t end) const;

 private:
  std::optional<int64_t> whole_;  // the last placed frame's
};
