// The recorder's frame sink: frames and video memory to files.
#pragma once
#include <cstdint>
#include <string>

#include "machine/frame_sink.h"
#include "machine/scanout.h"

class RecorderSink : public FrameSink {
 public:
  // Empty directory names turn that output off. Retraces outside first..last are skipped.
  RecorderSink(std::string framesDir, std::string screensDir, uint64_t first, uint64_t last)
      : framesDir_(std::move(framesDir)), screensDir_(std::move(screensDir)), first_(first), last_(last) {}

  void OnRetrace(uint64_t retrace, Ticks time) override;
  // The screen as it stands when the program ends, as "end.png" / "end.txt".
  void WriteEnd();

 private:
  void Write(const std::string& name);

  std::string framesDir_, screensDir_;
  uint64_t first_, last_;
  uint64_t frameNumber_ = 0;
  Image image_;
};

// Thrown when an output file cannot be written; the recorder exits 73.
struct OutputFailure {
  std::string message;
};
