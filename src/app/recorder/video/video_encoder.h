// A video file being written: frames in, H.264, VP9, APNG or GIF out. The encoder, which needs
// FFmpeg's libraries, is a module of its own (video_module.h), loaded only
// for a video.
//
// While recording, the file is kept playable up to its last complete part:
// MP4 is written fragmented, Matroska in clusters, a part at least every
// half second, so whatever stops the program, even a kill that cannot be
// caught, the file plays up to about a second before that. When the show
// ends, an MP4 is rewritten as an ordinary one with its index at the front.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/scanout/scanout.h"

// Frames a second, numerator / denominator.
struct VideoRate {
  int numerator = 1, denominator = 1;
};

// One frame a retrace: 25,175,000 / 359,200 frames a second.
constexpr VideoRate kRetraceRate = {125875, 1796};

// A chapter from frame `start` to the next chapter's, or to the end.
struct VideoChapter {
  int64_t start = 0;
  std::string title;
};

struct VideoSettings {
  int width = 0, height = 0;
  VideoRate rate = kRetraceRate;
  // H.264 yuv420p at CRF 18 (visually lossless for this content), or RGB
  // H.264 at QP 0, whose decoded frames equal the input. APNG and GIF are
  // lossless, WebM is VP9 yuv420p.
  bool lossless = false;
  // Marked in MP4 and Matroska files; `frames` is where the last one ends.
  std::vector<VideoChapter> chapters;
  int64_t frames = 0;
};

// Add and Finish throw OutputFailure when they fail; the file has then been
// cut back to its last complete part, and later calls write nothing. Rewrite
// throws it too, leaving the file as it was.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Frame number `index` from 0, of the settings' size, shown until the next
  // frame's index (or the last's + 1).
  virtual void Add(const Image& frame, int64_t index) = 0;
  // Drains the encoder and completes the file with every frame added.
  virtual void Finish() = 0;
  // The frames a player finds in the file as it is on disk.
  virtual int64_t FramesKept() const = 0;
  // Whether the finished file is to be rewritten by Rewrite (MP4).
  virtual bool Rewrites() const = 0;
  // Writes the finished video as an ordinary file, its index at the front, to
  // the new empty file `fd`, named `name` in messages.
  virtual void Rewrite(int fd, const char* name) = 0;
};

// The module's one entry point: an encoder writing the new empty file `fd`,
// named `name` in messages, in the format `muxer`: FFmpeg's muxer ("mp4",
// "matroska", "webm", "apng"), or "gif".
// The descriptor stays the caller's. Throws OutputFailure.
extern "C" VideoEncoder* MudCreateVideoEncoder(int fd, const char* name, const char* muxer,
                                               const VideoSettings& settings);
using VideoEncoderFactory = decltype(&MudCreateVideoEncoder);
