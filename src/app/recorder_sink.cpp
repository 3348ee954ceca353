#include "app/recorder_sink.h"

#include <cstdio>

#include "app/png_writer.h"
#include "app/screen_dump.h"

void RecorderSink::OnRetrace(uint64_t retrace, Ticks) {
  frameNumber_ = retrace;
  if (retrace < first_ || retrace > last_) return;
  char name[24];
  std::snprintf(name, sizeof name, "%06llu", static_cast<unsigned long long>(retrace));
  Write(name);
}

void RecorderSink::WriteEnd() { Write("end"); }

void RecorderSink::Write(const std::string& name) {
  if (!framesDir_.empty()) {
    ScanOut(image_, frameNumber_);
    std::string path = framesDir_ + "/" + name + ".png";
    if (!WritePngRgb(path, image_)) throw OutputFailure{"cannot write " + path};
  }
  if (!screensDir_.empty() && !WriteScreenDump(screensDir_ + "/" + name)) {
    throw OutputFailure{"cannot write the screen dump " + screensDir_ + "/" + name};
  }
}
