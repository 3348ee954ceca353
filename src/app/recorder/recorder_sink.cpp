/*
 * Takes the machine's frames one retrace at a time and passes those in the clip to the video
 * encoder and to picture and video memory files. The video and the scaled PNGs share one scaled
 * copy, made when first asked for and reused until the frame changes. Time is booked to progress
 * stages along the way, with the gap between two retraces counted as drawing. After the show,
 * WriteEnd adds the final screen and FinishVideo completes the video.
 */
#include "app/recorder/recorder_sink.h"

#include <cstdio>

#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "app/common/screen_dump.h"
#include "machine/machine.h"

RecorderSink::RecorderSink(RecorderOutputs outputs, RecordProgress& progress)
    : outputs_(std::move(outputs)), progress_(progress) {
  if (const std::optional<FrameLayout>& layout = outputs_.layout) {
    // Exactly one scaler is made, and only with a layout, so a layout must be given whenever there
    // is a video or scaleFrames is set: Frame uses both unchecked.
    if (outputs_.nearest) {
      nearestScaler_.emplace(layout->picture.width, layout->picture.height);
    } else {
      scaler_.emplace(layout->picture.width, layout->picture.height);
    }
    if (outputs_.crt) crt_.emplace(layout->picture.width, layout->picture.height);
    // The bars stay black: the picture alone is drawn again.
    scaled_.width = layout->frame.width;
    scaled_.height = layout->frame.height;
    scaled_.pixels.assign(size_t(scaled_.width) * scaled_.height, 0);
  }
}

// The screens folder alone asks for no frame, since its dump is not made from one.
bool RecorderSink::WantsFrame(uint64_t retrace) const {
  return (outputs_.video || !outputs_.framesDir.empty()) && InRange(retrace);
}

void RecorderSink::OnRetrace(uint64_t retrace, Ticks, const Image* frame) {
  // What ran since the last retrace: the show and the machine drawing its frame.
  progress_.Add(Stage::kScanOut, RecordProgress::Clock::now() - returned_);
  if (outputs_.stop && *outputs_.stop) throw RecordingStopped{};
  frame_ = frame;
  scaledCurrent_ = false;
  if (!InRange(retrace)) {
    returned_ = RecordProgress::Clock::now();
    return;
  }
  if (outputs_.video) {
    const Image& scaled = Frame(true);
    {
      StageTimer timer(progress_, Stage::kEncoding);
      // A half-open range: at a low video rate it can be empty and the frame is skipped, at a high
      // one the same picture is added several times.
      const auto [begin, end] = outputs_.videoFrames->OutputsOf(retrace);
      for (int64_t k = begin; k < end; ++k) outputs_.video->Add(scaled, k);
    }
    progress_.Frame(retrace - outputs_.first + 1);
  }
  {
    char name[24];
    std::snprintf(name, sizeof name, "%06llu", static_cast<unsigned long long>(retrace));
    Write(name);
  }
  returned_ = RecordProgress::Clock::now();
}

void RecorderSink::WriteEnd() {
  // The screen has changed since the last retrace.
  {
    StageTimer timer(progress_, Stage::kScanOut);
    ScanOutNow(end_);
  }
  frame_ = &end_;
  scaledCurrent_ = false;
  Write("end");
}

void RecorderSink::FinishVideo() {
  StageTimer timer(progress_, Stage::kEncoding);
  outputs_.video->Finish();
}

const Image& RecorderSink::Frame(bool scaled) {
  if (!scaled) return *frame_;
  if (!scaledCurrent_) {
    StageTimer timer(progress_, Stage::kScaling);
    const FrameLayout& layout = *outputs_.layout;
    // The picture's top left corner inside the frame. At 1280x720 the picture is 960x720 with x =
    // 160, and the frame's width as the row step jumps over the bars.
    uint32_t* picture = &scaled_.pixels[size_t(layout.y) * layout.frame.width + layout.x];
    if (nearestScaler_) {
      nearestScaler_->Scale(*frame_, picture, size_t(layout.frame.width));
    } else {
      scaler_->Scale(*frame_, picture, size_t(layout.frame.width));
    }
    if (crt_) crt_->Apply(picture, size_t(layout.frame.width));
    scaledCurrent_ = true;
  }
  return scaled_;
}

void RecorderSink::Write(const std::string& name) {
  // Never through a symbolic link: a frame's name is the recorder's own.
  OutputRules rules;
  rules.refuseLinks = true;
  if (!outputs_.framesDir.empty()) {
    WriteOutputFile(outputs_.framesDir + "/" + name + ".png", EncodePngRgb(Frame(outputs_.scaleFrames)), rules);
  }
  if (!outputs_.screensDir.empty()) WriteScreenDump(outputs_.screensDir + "/" + name, rules);
}
