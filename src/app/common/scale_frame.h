// Frames at another 4:3 size, as the window, the screenshots and the videos
// show them: each pixel repeated the smallest whole number of times that
// covers the output on each axis (the sharp stage), then area-averaged down
// to the final size (the smooth stage). A 320x200 frame goes to 1600x1200 as
// exact 5x6 blocks; elsewhere only the edges between blocks are blended.
// Both stages are separable, with the weights of every output row and
// column computed once per size. Each distinct source line is widened once
// (a line drawn twice is one line), an output row that takes one source line
// or two equal ones is a copy, and a scaler that drew the frame before into
// the same memory redraws only the rows whose source lines changed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/scanout/scanout.h"

class FrameScaler {
 public:
  FrameScaler(int width, int height)
      : width_(width), height_(height), streamed_(size_t(width) * size_t(height) * 4 > kStreamedBytes) {}

  // Scales a frame into `out`.
  void Scale(const Image& source, Image& out);
  // The same into memory of the scaler's size, `pitch` pixels a row.
  void Scale(const Image& source, uint32_t* out, size_t pitch);
  // Only what changed: `out` holds what this scaler drew there last, and
  // `changed[y]` (one a source line) says whether line y of `source` differs
  // from that frame's. Writes every row when the frame's size differs.
  void ScaleChanges(const Image& source, const std::vector<uint8_t>& changed, uint32_t* out, size_t pitch);
  // The output rows that the last call wrote, as runs [begin, end).
  struct Rows {
    int begin, end;
  };
  const std::vector<Rows>& Written() const { return written_; }

  // One output pixel: the source pixels it covers and their weights in 1/65536.
  struct Tap {
    int source;
    uint32_t weight;
  };
  struct Axis {
    std::vector<Tap> taps;
    std::vector<size_t> first;  // first[o]..first[o + 1]: output o's taps
    bool exact = false;         // every output is one whole source pixel
    bool pairs = false;         // no output has more than two taps
  };

 private:
  // Whether the maps were made anew (the frame's size changed).
  bool Prepare(const Image& source);
  void FindBlocks();
  void Draw(const Image& source, const uint8_t* changed, uint32_t* out, size_t pitch);
  // Which source lines changed, which equal the line above, and the first
  // line of each run of equal ones (whose widened line they share).
  void FindRuns(const Image& source, const uint8_t* changed);
  void ResampleLine(const uint32_t* line, uint32_t* out) const;
  // Source line `line` widened into `out`, from its dots or its indices.
  void Widen(const Image& source, int line, uint32_t* out);
  // The taps' lines, widened, in `lines`.
  void BlendLines(const Tap* tap, const Tap* end, const uint32_t* const* lines, uint32_t* out);
  void MarkWritten(int row);

  // Pictures larger than this are stored past the caches. Measured with
  // the window's players side by side: 960 x 720 (2.8 MB) is drawn quicker
  // with plain stores, which leave it in the cache the X server reads it
  // from, and 1440 x 1080 (6.2 MB) quicker streamed.
  static constexpr size_t kStreamedBytes = size_t(4) << 20;
  int width_, height_;
  bool streamed_;
  int sourceWidth_ = 0, sourceHeight_ = 0, step_ = 1;  // step_: dots a source pixel
  Axis columns_, rows_;
  // Columns as two-dot blends (when no output covers more): the output, the
  // dot offsets and the first one's weight in 1/256; edges_ holds those that
  // blend at all.
  struct ColumnMix {
    uint32_t x, a, b, weight;
  };
  std::vector<ColumnMix> mixes_, edges_;
  // Pixels two dots wide, each tripled: the window's usual case.
  bool triplePairs_ = false;
  // The text mode's 720 dots to 960: every three dots become
  // four outputs, the dot, two blends and the dot, with the same weights in
  // every group; those weights, or none (0) when the columns are otherwise.
  uint32_t fourFromThree_[4] = {};
  void FindFourFromThree();
  // 320 pixels to 1440: every two become nine outputs, four of each and
  // their blend between, of this weight (0: the columns are otherwise).
  uint32_t nineFromTwo_ = 0;
  void FindNineFromTwo();
  // Enlarging, each source pixel's first output (see FindBlocks).
  static constexpr int kBlockSpan = 8;
  std::vector<int> blocks_;
  // Per source line: changed since the last frame; the first line of its
  // run of equal lines.
  std::vector<uint8_t> dirty_;
  std::vector<int> head_;
  // The last lines widened (by the first line of their run), in slots, and
  // when rows blend sums of red, green and blue for one output row. No output row takes more
  // lines than are kept: at most three, at the smallest size.
  static constexpr int kKept = 4;
  struct Kept {
    int head;
    const uint32_t* pixels;
  };
  std::array<Kept, kKept> kept_;
  std::vector<uint32_t> slots_, sums_;
  std::vector<uint32_t> dots_;          // an indexed line made into dots
  std::vector<uint32_t> colourLines_;   // or its colours, one a pixel
  std::vector<uint32_t> blended_;       // two widened lines' blend, before it is stored
  std::vector<Rows> written_;
};

// A tap's weight, in 1/65536, as the two-tap blends take it: in 1/256.
uint32_t MixWeight(uint32_t weight);

// The axis map from `size` source pixels to `outSize` outputs (exposed for tests).
FrameScaler::Axis ScaleAxis(int size, int outSize);
