#include "app/recorder/video_recording.h"

#include <cstdio>

#include "app/common/output_failure.h"
#include "app/recorder/video_names.h"

namespace {

// A video is a file: players seek in it, and an MP4 is read again to be rewritten.
OutputRules VideoRules() {
  OutputRules rules;
  rules.streams = false;
  return rules;
}

}  // namespace

std::optional<std::string> VideoRecording::NameInUse(const std::string& path) {
  std::string error;
  CheckOutputTarget(path, VideoRules(), error);
  if (error.empty()) return std::nullopt;
  return "cannot write " + path + ": " + error;
}

VideoRecording::VideoRecording(VideoEncoderFactory factory, const std::string& path, const VideoSettings& settings)
    : path_(path),
      rate_(settings.rate),
      partial_(path, VideoRules(), PartialVideoPattern),
      encoder_(factory(partial_.Descriptor(), partial_.Path().c_str(), VideoFormatFor(path)->muxer, settings)) {}

void VideoRecording::PutInPlace() {
  if (!encoder_->Rewrites()) {
    partial_.Place();
    return;
  }
  // A second new file, so that the partial one stays whole until the
  // rewritten one has its name.
  OutputFile ordinary(path_, VideoRules(), PartialVideoPattern);
  encoder_->Rewrite(ordinary.Descriptor(), ordinary.Path().c_str());
  ordinary.Place();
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
  std::snprintf(kept, sizeof kept, "; the video so far, %lld frame%s (%.1f s), is kept in ", frames,
                frames == 1 ? "" : "s", double(frames) * rate_.denominator / rate_.numerator);
  return note + kept + partial_.Path();
}
