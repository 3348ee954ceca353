#include "app/recorder/video_recording.h"

#include <cstdio>

#include "app/common/output_failure.h"
#include "app/recorder/video_names.h"

VideoRecording::VideoRecording(VideoEncoderFactory factory, const std::string& path, const VideoSettings& settings)
    : path_(path), partial_(PartialVideoPattern(path)),
      encoder_(factory(partial_.Descriptor(), partial_.Path().c_str(), VideoMuxerFor(path), settings)) {}

void VideoRecording::PutInPlace() {
  if (!encoder_->Rewrites()) {
    partial_.RenameTo(path_);
    return;
  }
  // A second new file, so that the partial one stays whole until the
  // rewritten one has its name.
  TemporaryFile ordinary(PartialVideoPattern(path_));
  encoder_->Rewrite(ordinary.Descriptor(), ordinary.Path().c_str());
  ordinary.RenameTo(path_);
  encoder_.reset();
  partial_.Remove();
}

std::string VideoRecording::KeepWhatThereIs() {
  std::string note;
  try {
    encoder_->Finish();
  } catch (const OutputFailure& failure) {
    note = "; " + failure.message;
  }
  const long long frames = encoder_->FramesKept();
  if (frames == 0) return note + "; no video frame was written, so no video is kept";
  partial_.Keep();
  char kept[96];
  std::snprintf(kept, sizeof kept, "; the video so far, %lld frames (%.1f s), is kept in ", frames,
                double(frames) * kVideoRateDenominator / kVideoRateNumerator);
  return note + kept + partial_.Path();
}
