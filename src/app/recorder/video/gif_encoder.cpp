#include "app/recorder/video/gif_encoder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/common/output_failure.h"
#include "app/recorder/video/gif_blocks.h"
#include "app/recorder/video/gif_timeline.h"

namespace {

// Where giflib's output goes: gathered, and written to the descriptor a
// frame at a time (giflib hands it over a few bytes at a time); the first
// error met.
struct GifOutput {
  int fd;
  std::vector<GifByteType> pending;
  int error = 0;

  bool Flush() {
    size_t done = 0;
    while (error == 0 && done < pending.size()) {
      const ssize_t n = ::write(fd, pending.data() + done, pending.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error = n < 0 ? errno : ENOSPC;
      if (n > 0) done += size_t(n);
    }
    pending.clear();
    return error == 0;
  }
};

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int size) {
  auto& out = *static_cast<GifOutput*>(gif->UserData);
  out.pending.insert(out.pending.end(), bytes, bytes + size);
  return out.error == 0 ? size : 0;
}

// The smallest rectangle holding every pixel that differs, or an empty one.
PixelRect ChangedRect(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height) {
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* rowA = &a[size_t(y) * width];
    const uint32_t* rowB = &b[size_t(y) * width];
    if (std::memcmp(rowA, rowB, size_t(width) * 4) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (rowA[x] == rowB[x]) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (rowA[x] == rowB[x]) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class GifEncoder final : public VideoEncoder {
 public:
  GifEncoder(int fd, const char* name, const VideoSettings& settings);
  ~GifEncoder() override;

  void Add(const Image& frame, int64_t index) override;
  void Finish() override;
  int64_t FramesKept() const override { return kept_; }
  bool Rewrites() const override { return false; }
  void Rewrite(int, const char*) override {}

 private:
  // Places the pending frame, now that the next frame shows when it ends.
  void PlacePending(int64_t end);
  // Writes the frame placed last, whose last block lasts until `end`.
  void WriteHeld(int64_t end);
  void WriteBlock(const PixelRect& block, int64_t delay);
  void WriteLoop();
  // The start of frame `index`, in whole centiseconds.
  int64_t Centiseconds(int64_t index) const;
  // Throws the failure of a giflib call that returned `status`.
  void Check(int status, const char* what);

  std::string name_;
  int width_, height_;
  VideoRate rate_;
  GifOutput output_;
  GifFileType* gif_ = nullptr;
  GifTimeline timeline_;
  // The frame placed last, written when the next frame placed says until
  // when its last block lasts: its picture, blocks and their times.
  std::vector<uint32_t> held_;
  std::vector<PixelRect> heldBlocks_;
  GifTimeline::Placement heldAt_{};
  std::vector<uint32_t> pending_;  // the next frame to place, from pendingIndex_
  int64_t pendingIndex_ = -1, lastIndex_ = -1;
  int64_t kept_ = 0;
  bool failed_ = false, finished_ = false;
};

GifEncoder::GifEncoder(int fd, const char* name, const VideoSettings& settings)
    : name_(name), width_(settings.width), height_(settings.height), rate_(settings.rate), output_{fd, {}} {
  int error = 0;
  gif_ = EGifOpen(&output_, WriteToFile, &error);
  if (!gif_) throw OutputFailure{"cannot write " + name_ + ": " + GifErrorString(error)};
  EGifSetGifVersion(gif_, true);
  Check(EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr), "cannot write");
  WriteLoop();
}

GifEncoder::~GifEncoder() {
  // Unfinished: the file ends after its last whole frame (what giflib
  // writes on closing is not written).
  if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifEncoder::Check(int status, const char* what) {
  if (status == GIF_OK) return;
  failed_ = true;
  const std::string why = output_.error ? std::strerror(output_.error) : GifErrorString(gif_->Error);
  throw OutputFailure{std::string(what) + " " + name_ + ": " + why};
}

// Played over and over, as shared clips are.
void GifEncoder::WriteLoop() {
  static const GifByteType kApplication[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "cannot write");
  Check(EGifPutExtensionBlock(gif_, 11, kApplication), "cannot write");
  Check(EGifPutExtensionBlock(gif_, 3, kForever), "cannot write");
  Check(EGifPutExtensionTrailer(gif_), "cannot write");
  Check(output_.Flush() ? GIF_OK : GIF_ERROR, "cannot write");
}

int64_t GifEncoder::Centiseconds(int64_t index) const {
  const int64_t num = rate_.numerator, den = int64_t(rate_.denominator) * 100;
  return (index * den * 2 + num) / (2 * num);
}

void GifEncoder::Add(const Image& frame, int64_t index) {
  if (failed_) return;
  lastIndex_ = index;
  if (pendingIndex_ >= 0) {
    if (frame.pixels == pending_) return;  // still the same picture
    PlacePending(index);
  }
  pending_ = frame.pixels;
  pendingIndex_ = index;
}

void GifEncoder::PlacePending(int64_t end) {
  const PixelRect changed =
      held_.empty() ? PixelRect{0, 0, width_, height_} : ChangedRect(held_, pending_, width_, height_);
  // The picture on screen again, after frames left out: it stays.
  if (changed.width == 0) return;
  std::vector<PixelRect> blocks = SplitIntoBlocks(pending_.data(), width_, changed);
  const auto placed = timeline_.Place(Centiseconds(pendingIndex_), Centiseconds(end), int(blocks.size()));
  if (!placed) return;
  if (!held_.empty()) WriteHeld(placed->firstBlock);
  held_.swap(pending_);
  heldBlocks_ = std::move(blocks);
  heldAt_ = *placed;
}

void GifEncoder::WriteHeld(int64_t end) {
  for (size_t i = 0; i + 1 < heldBlocks_.size(); ++i) WriteBlock(heldBlocks_[i], GifTimeline::kShortestDelay);
  WriteBlock(heldBlocks_.back(), end - heldAt_.whole);
  Check(output_.Flush() ? GIF_OK : GIF_ERROR, "cannot write");
  ++kept_;
}

void GifEncoder::WriteBlock(const PixelRect& block, int64_t delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = int(std::min<int64_t>(0xFFFF, delay));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "cannot write");

  BlockColours table;
  for (int y = block.y; y < block.y + block.height; ++y) {
    for (int x = block.x; x < block.x + block.width; ++x) table.Add(held_[size_t(y) * width_ + x]);
  }
  const std::vector<uint32_t>& colours = table.Colours();
  ColorMapObject* map = GifMakeMapObject(1 << GifBitSize(int(colours.size())), nullptr);
  if (!map) throw OutputFailure{"out of memory for " + name_};
  for (size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = {GifByteType(colours[i] >> 16), GifByteType(colours[i] >> 8), GifByteType(colours[i])};
  }
  const int status = EGifPutImageDesc(gif_, block.x, block.y, block.width, block.height, false, map);
  GifFreeMapObject(map);
  Check(status, "cannot write");
  std::vector<GifPixelType> line(size_t(block.width));
  for (int y = block.y; y < block.y + block.height; ++y) {
    for (int x = 0; x < block.width; ++x) {
      line[size_t(x)] = GifPixelType(table.IndexOf(held_[size_t(y) * width_ + block.x + x]));
    }
    Check(EGifPutLine(gif_, line.data(), block.width), "cannot write");
  }
}

void GifEncoder::Finish() {
  if (finished_ || failed_) return;
  if (pendingIndex_ >= 0) PlacePending(lastIndex_ + 1);
  if (!held_.empty()) WriteHeld(timeline_.End(Centiseconds(lastIndex_ + 1)));
  int error = 0;
  GifFileType* gif = gif_;
  gif_ = nullptr;
  if (EGifCloseFile(gif, &error) != GIF_OK || !output_.Flush()) {
    failed_ = true;
    throw OutputFailure{"cannot finish " + name_ + ": " +
                        (output_.error ? std::strerror(output_.error) : GifErrorString(error))};
  }
  finished_ = true;
}

}  // namespace

VideoEncoder* CreateGifEncoder(int fd, const char* name, const VideoSettings& settings) {
  return new GifEncoder(fd, name, settings);
}
