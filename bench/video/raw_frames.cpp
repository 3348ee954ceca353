// Writes the show's frames to standard output as raw yuv420p video, scaled
// and converted as the recorder does it: the input for timing the ffmpeg tool
// on the same frames.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/common/scale_frame.h"
#include "app/recorder/video/video_convert.h"
#include "machine/frames/frame_sink.h"
#include "play_show.h"

namespace {

class RawFrameSink : public FrameSink {
 public:
  RawFrameSink(int width, int height)
      : scaler_(width, height),
        yuv_(size_t(width) * height * 3 / 2),
        planes_{yuv_.data(), planes_[0] + width * height, planes_[1] + width * height / 4},
        strides_{width, width / 2, width / 2} {}

  void OnRetrace(uint64_t, Ticks, const Image* frame) override {
    scaler_.Scale(*frame, scaled_);
    RgbToYuv420(scaled_, planes_, strides_);
    const uint8_t* bytes = yuv_.data();
    for (size_t left = yuv_.size(); left > 0;) {
      ssize_t n = ::write(STDOUT_FILENO, bytes, left);
      if (n <= 0) std::exit(1);
      bytes += n;
      left -= size_t(n);
    }
  }

 private:
  FrameScaler scaler_;
  Image scaled_;
  std::vector<uint8_t> yuv_;
  uint8_t* planes_[3];
  int strides_[3];
};

}  // namespace

int main(int argc, char** argv) {
  const int width = argc == 4 ? std::atoi(argv[1]) : 0, height = argc == 4 ? std::atoi(argv[2]) : 0;
  if (width <= 0 || height <= 0 || width % 2 || height % 2) {
    std::fprintf(stderr, "usage: video_raw_frames WIDTH HEIGHT SEED > frames.yuv (even sizes)\n");
    return 64;
  }
  RawFrameSink sink(width, height);
  return PlayFreshShow(&sink, uint32_t(std::strtoul(argv[3], nullptr, 10)));
}
