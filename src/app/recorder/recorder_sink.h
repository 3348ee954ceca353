// The recorder's frame sink: frames and video memory to files, frames to video.
#pragma once
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

#include "app/common/crt_look.h"
#include "app/common/output_failure.h"
#include "app/common/scale_frame.h"
#include "app/recorder/clip_frames.h"
#include "app/recorder/frame_layout.h"
#include "app/recorder/nearest_scaler.h"
#include "app/recorder/progress.h"
#include "app/recorder/video/video_encoder.h"
#include "machine/frames/frame_sink.h"
#include "machine/scanout/scanout.h"

struct RecorderOutputs {
  std::string framesDir, screensDir;                 // empty: that output is off
  uint64_t first = 1, last = UINT64_MAX;             // the retraces written, to every output
  bool scaleFrames = false;                          // framesDir gets the layout's size, not ScanOut's
  std::optional<FrameLayout> layout;                 // the video's frames, and scaleFrames'
  bool crt = false;                                  // the CRT look over the scaled picture
  bool nearest = false;                              // scaled by whole pixels, keeping the colours
  VideoEncoder* video = nullptr;                     // the clip's frames, scaled
  std::optional<ClipFrames> videoFrames;             // which video frames each retrace's frame is
  const volatile std::sig_atomic_t* stop = nullptr;  // set: stop at the next retrace
};

class RecorderSink : public FrameSink {
 public:
  RecorderSink(RecorderOutputs outputs, RecordProgress& progress);

  // Frames in the range, for the video and the frames folder.
  bool WantsFrame(uint64_t retrace) const override;
  // Throws OutputFailure, or RecordingStopped once *stop is set.
  void OnRetrace(uint64_t retrace, Ticks time, const Image* frame) override;
  // The screen as it stands when the program ends, as "end.png" / "end.txt".
  void WriteEnd();
  // Completes the video file, with the frames so far.
  void FinishVideo();

 private:
  const Image& Frame(bool scaled);
  void Write(const std::string& name);

  bool InRange(uint64_t retrace) const { return retrace >= outputs_.first && retrace <= outputs_.last; }

  RecorderOutputs outputs_;
  RecordProgress& progress_;
  std::optional<FrameScaler> scaler_;  // to the layout's picture, smooth
  std::optional<NearestScaler> nearestScaler_;  // or by whole pixels
  std::optional<CrtLook> crt_;                  // over the picture
  // The frame being written (the machine's, or the end screen in end_), and
  // whether scaled_ holds it scaled.
  const Image* frame_ = nullptr;
  Image end_, scaled_;
  bool scaledCurrent_ = false;
  RecordProgress::Clock::time_point returned_ = RecordProgress::Clock::now();  // from the last OnRetrace
};

// Thrown at a retrace, or in a wait for a picture's data, after a stop signal.
struct RecordingStopped {};
