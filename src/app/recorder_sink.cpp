/*
 * Turns retraces of the running show into output: a video frame each, and, within the requested
 * range, a PNG and a screen dump. OnRetrace sets the frame number, and Frame scans out and scales
 * at most once for that number, so video and PNG can share the work.
 */
#include "app/recorder_sink.h"

#include <cstdio>

#include "app/png_writer.h"
#include "app/screen_dump.h"

void RecorderSink::OnRetrace(uint64_t retrace, Ticks) {
  if (outputs_.stop && *outputs_.stop) throw RecordingStopped{};
  frameNumber_ = retrace;
  if (outputs_.video) {
    const Image& frame = Frame(true);
    {
      StageTimer timer(progress_, Stage::kEncoding);
      outputs_.video->Add(frame, int64_t(retrace) - 1);  // on screen from retrace - 1 to retrace
    }
    progress_.Frame(retrace);
  }
  // The range limits the images and dumps; the video has already had its frame by here.
  if (retrace < outputs_.first || retrace > outputs_.last) return;
  char name[24];
  std::snprintf(name, sizeof name, "%06llu", static_cast<unsigned long long>(retrace));
  Write(name);
}

void RecorderSink::WriteEnd() {
  // frameNumber_ still names the last retrace, so without this reset Frame would hand back the
  // cached picture.
  imageFrame_ = scaledFrame_ = UINT64_MAX;  // the screen has changed since the last retrace
  Write("end");
}

void RecorderSink::FinishVideo() {
  StageTimer timer(progress_, Stage::kEncoding);
  outputs_.video->Finish();
}

const Image& RecorderSink::Frame(bool scaled) {
  if (imageFrame_ != frameNumber_) {
    StageTimer timer(progress_, Stage::kScanOut);
    ScanOut(image_, frameNumber_);
    imageFrame_ = frameNumber_;
  }
  if (!scaled) return image_;
  // Marked apart from the scan-out, as an unscaled request may come first for the same frame.
  if (scaledFrame_ != frameNumber_) {
    StageTimer timer(progress_, Stage::kScaling);
    outputs_.scaler->Scale(image_, scaled_);
    scaledFrame_ = frameNumber_;
  }
  return scaled_;
}

void RecorderSink::Write(const std::string& name) {
  if (!outputs_.framesDir.empty()) {
    std::string path = outputs_.framesDir + "/" + name + ".png";
    if (!WritePngRgb(path, Frame(outputs_.scaleFrames))) throw OutputFailure{"cannot write " + path};
  }
  if (!outputs_.screensDir.empty() && !WriteScreenDump(outputs_.screensDir + "/" + name)) {
    throw OutputFailure{"cannot write the screen dump " + outputs_.screensDir + "/" + name};
  }
}
