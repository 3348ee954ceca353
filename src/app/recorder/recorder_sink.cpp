#include "app/recorder/recorder_sink.h"

#include <cstdio>

#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "app/common/screen_dump.h"
#include "machine/machine.h"

bool RecorderSink::WantsFrame(uint64_t retrace) const {
  return outputs_.video || (!outputs_.framesDir.empty() && InRange(retrace));
}

void RecorderSink::OnRetrace(uint64_t retrace, Ticks, const Image* frame) {
  // What ran since the last retrace: the show and the machine drawing its frame.
  progress_.Add(Stage::kScanOut, RecordProgress::Clock::now() - returned_);
  if (outputs_.stop && *outputs_.stop) throw RecordingStopped{};
  frame_ = frame;
  scaledCurrent_ = false;
  if (outputs_.video) {
    const Image& scaled = Frame(true);
    {
      StageTimer timer(progress_, Stage::kEncoding);
      outputs_.video->Add(scaled, int64_t(retrace) - 1);  // on screen from retrace - 1 to retrace
    }
    progress_.Frame(retrace);
  }
  if (InRange(retrace)) {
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
    outputs_.scaler->Scale(*frame_, scaled_);
    if (outputs_.crt) outputs_.crt->Apply(scaled_.pixels.data(), size_t(scaled_.width));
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
