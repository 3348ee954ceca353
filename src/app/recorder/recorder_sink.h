// The recorder's frame sink: frames and video memory to files, frames to video.
#pragma once
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

#include "app/common/crt_look.h"
#include "app/common/output_failure.h"
#include "app/common/scale_frame.h"
#include "app/recorder/progress.h"
#include "app/recorder/video/video_encoder.h"
#include "machine/frames/frame_sink.h"
#include "machine/scanout/scanout.h"

struct RecorderOutputs {
  std::string framesDir, screensDir;                 // empty: that output is off
  uint64_t first = 1, last = UINT64_MAX;             // retraces written to framesDir and screensDir
  bool scaleFrames = false;                          // framesDir gets the scaler's size, not ScanOut's
  std::optional<FrameScaler> scaler;                 // the video's size, and scaleFrames'
  std::optional<CrtLook> crt;                        // laid over every scaled frame
  VideoEncoder* video = nullptr;                     // every retrace, scaled
  const volatile std::sig_atomic_t* stop = nullptr;  // set: stop at the next retrace
};

class RecorderSink : public FrameSink {
 public:
  RecorderSink(RecorderOutputs outputs, RecordProgress& progress) : outputs_(std::move(outputs)), progress_(progress) {}

  // Frames for the video, and for the frames folder in its range.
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
  // The frame being written (the machine's, or the end screen in end_), and
  // whether scaled_ holds it scaled.
  const Image* frame_ = nullptr;
  Image end_, scaled_;
  bool scaledCurrent_ = false;
  RecordProgress::Clock::time_point returned_ = RecordProgress::Clock::now();  // from the last OnRetrace
};

// Thrown at a retrace, or in a wait for a picture's data, after a stop signal.
struct RecordingStopped {};
