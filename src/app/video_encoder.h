// A video file being written: frames in, H.264 out, muxed by FFmpeg's libraries.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "machine/scanout.h"

// One frame a retrace: 25,175,000 / 359,200 frames a second.
constexpr int kVideoRateNumerator = 125875, kVideoRateDenominator = 1796;

struct VideoSettings {
  int width = 0, height = 0;
  // H.264 yuv420p at CRF 18 (visually lossless for this content), or RGB
  // H.264 at QP 0, whose decoded frames equal the input.
  bool lossless = false;
};

class VideoEncoder {
 public:
  // Creates `path` as a file of FFmpeg's muxer `muxer`. Throws OutputFailure.
  VideoEncoder(const std::string& path, const char* muxer, const VideoSettings& settings);
  ~VideoEncoder();  // closes the file, finished or not
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Frame number `index` from 0, of the settings' size. Throws OutputFailure.
  void Add(const Image& frame, int64_t index);
  // Drains the encoder and completes the file. Throws OutputFailure.
  void Finish();

 private:
  struct Libav;
  void Send(bool flush);
  std::unique_ptr<Libav> av_;
  std::string path_;
};
