// A video being recorded: written to a new partial file beside its name,
// which becomes the named file when the show ends, and what is left of it
// when the recording stops early.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/common/output_files.h"
#include "app/recorder/video/video_encoder.h"

class VideoRecording {
 public:
  // Why a video cannot be written at `path` ("cannot write show.mp4: it is
  // a folder"), found before anything is made, or nothing.
  static std::optional<std::string> NameInUse(const std::string& path);
  // Creates the partial file for `path` and starts the encoder made by
  // `factory` on it. Throws OutputFailure.
  VideoRecording(VideoEncoderFactory factory, const std::string& path, const VideoSettings& settings);

  VideoEncoder& Encoder() { return *encoder_; }
  // After the encoder's Finish: the video under its own name, an MP4 as an
  // ordinary file with its index at the front. Throws OutputFailure, leaving
  // the partial file, which KeepWhatThereIs then reports.
  void PutInPlace();
  // The recording stopped: finishes the partial file as far as it can and
  // keeps it, or removes it when it holds no frame. Returns what was kept, to
  // follow a message ("; the video so far, ... is kept in NAME").
  std::string KeepWhatThereIs();

 private:
  std::string path_;
  VideoRate rate_;
  OutputFile partial_;
  std::unique_ptr<VideoEncoder> encoder_;
};
