// mudpinwheel-record: the show on the virtual clock, as fast as the CPU
// allows, with its frames, video memory and machine trace written to files,
// and its frames encoded as a video.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "app/common/exit_status.h"
#include "app/common/host_clock.h"
#include "app/common/output_failure.h"
#include "app/common/process_setup.h"
#include "app/common/program.h"
#include "app/common/timeline.h"
#include "app/recorder/output_clashes.h"
#include "app/recorder/output_folders.h"
#include "app/recorder/progress.h"
#include "app/recorder/record_options.h"
#include "app/recorder/recorder_sink.h"
#include "app/recorder/trace_file.h"
#include "app/recorder/video_module.h"
#include "app/recorder/video_recording.h"
#include "machine/machine.h"
#include "show/play_show.h"

namespace {

constexpr FrameSize kDefaultVideoSize = {1600, 1200};

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// Ctrl-C and the like stop the recording at the next retrace, or at once in
// a wait for a picture's data (StopIfAsked). Repeats are caught too: tools
// like timeout(1) send the signal twice, and finishing the video takes well
// under a second. System calls are restarted after the handler, so that no
// write to an output fails for it; the waits for data are not.
void CatchStopSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) CatchSignal(signal, OnStopSignal);
}

void StopIfAsked() {
  if (stopSignal) throw RecordingStopped{};
}

// Why the trace stopped reaching standard output, or empty.
std::string traceOutputFailure;

// The trace on standard output, beside the show's own text there.
bool WriteTraceToStandardOutput(const std::string& lines) {
  std::string_view rest = lines;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      traceOutputFailure =
          std::string("cannot write the trace to standard output: ") + std::strerror(n == 0 ? ENOSPC : errno);
      return false;
    }
    rest.remove_prefix(size_t(n));
  }
  return true;
}

std::string StopMessage() { return std::string("stopped by ") + strsignal(stopSignal); }

int Record(int argc, char** argv) {
  RecordOptions options;
  std::string error;
  if (!ParseRecordOptions(argc, argv, options, error)) return Fail(kExitUsage, error);
  if (options.help) return PrintToStandardOutput(kRecordUsage);
  if (options.version) return PrintToStandardOutput(VersionText());

  const bool recordsVideo = !options.videoFile.empty();
  const bool writesFiles = !options.framesDir.empty() || !options.screensDir.empty();
  const bool traces = !options.traceFile.empty() || options.traceToStandardOutput;
  // With any output, a stop signal ends the run with what was written so
  // far; the handlers are there before the first output is.
  const bool writesOutput = writesFiles || recordsVideo || traces;
  if (writesOutput) CatchStopSignals();
  if (std::optional<std::string> clash = FindOutputClash(options)) return Fail(kExitUsage, *clash);

  VideoEncoderFactory videoEncoder = nullptr;
  if (recordsVideo) {
    if (!(videoEncoder = LoadVideoModule(error))) return Fail(kExitSoftware, error);
    if (std::optional<std::string> inUse = VideoRecording::NameInUse(options.videoFile)) {
      return Fail(kExitCantCreate, *inUse);
    }
  }
  if (stopSignal) return Fail(ExitForSignal(stopSignal), StopMessage() + " before anything was written");
  if (options.traceToStandardOutput && StandardOutputWasClosed()) {
    return Fail(kExitCantCreate, "cannot write the trace to standard output: it is closed");
  }
  // The outputs are made in turn: what fails takes away what this run made
  // before it (the folders, a new video file).
  OutputFolders folders;
  for (const std::string* dir : {&options.framesDir, &options.screensDir}) {
    if (dir->empty()) continue;
    if (std::string why = folders.Make(*dir); !why.empty()) return Fail(kExitCantCreate, why);
  }
  const FrameSize size = options.size.value_or(kDefaultVideoSize);
  std::optional<VideoRecording> video;
  std::optional<TraceFile> traceFile;
  try {
    if (recordsVideo) {
      video.emplace(videoEncoder, options.videoFile, VideoSettings{size.width, size.height, options.lossless});
    }
    if (!options.traceFile.empty()) traceFile.emplace(options.traceFile);
  } catch (const OutputFailure& failure) {
    return Fail(kExitCantCreate, failure.message);
  }
  folders.Keep();
  TraceWriter traceWriter;
  if (options.traceToStandardOutput) traceWriter = WriteTraceToStandardOutput;
  if (traceFile) traceWriter = traceFile->Writer();
  TraceLog trace(traceWriter);

  RecorderOutputs outputs;
  outputs.framesDir = options.framesDir;
  outputs.screensDir = options.screensDir;
  outputs.first = options.first;
  outputs.last = options.last;
  outputs.scaleFrames = options.size.has_value() || options.crt;
  if (recordsVideo || outputs.scaleFrames) outputs.scaler.emplace(size.width, size.height);
  if (options.crt) outputs.crt.emplace(size.width, size.height);
  outputs.video = video ? &video->Encoder() : nullptr;
  outputs.stop = &stopSignal;
  RecordProgress progress = RecordProgress::ForStandardError(recordsVideo);
  RecorderSink sink(outputs, progress);

  MachineConfig config;
  config.sink = writesOutput ? &sink : nullptr;
  config.trace = traces ? &trace : nullptr;
  config.seed = options.seed;
  config.pc = options.pc;
  if (options.breakAtMs) config.breakAt = *options.breakAtMs * kTicksPerMillisecond;
  config.startTime = HostTimeOfDay();
  if (writesOutput) config.whileBlocked = {[](void*) { StopIfAsked(); }, nullptr};
  auto stopEarly = [&](int status, const std::string& why) {
    progress.End();
    trace.Flush();
    return Fail(status, why + (video ? video->KeepWhatThereIs() : ""));
  };
  // Bound while the recording lasts: the end screen is read after the show.
  Machine machine;
  MachineOnThread bound(machine);
  int status = 0;
  try {
    StopIfAsked();  // a stop while the outputs were made
    // The line's length: the show played once headless with the same
    // settings (a stop signal while it waits on a picture stops it too).
    if (progress.DrawsLine()) progress.SetShowLength(std::max<uint64_t>(1, MeasureShow(config).lastRetrace));
    status = PlayShow(machine, config);
    if (writesFiles) sink.WriteEnd();
    if (video) {
      sink.FinishVideo();
      video->PutInPlace();
    }
  } catch (const OutputFailure& failure) {
    return stopEarly(kExitCantCreate, failure.message);
  } catch (const RecordingStopped&) {
    return stopEarly(ExitForSignal(stopSignal), StopMessage());
  } catch (const std::bad_alloc&) {
    return stopEarly(kExitSoftware, "out of memory");
  }
  progress.End();
  trace.Flush();
  if (!trace.Ok()) {
    return Fail(kExitCantCreate, traceFile ? traceFile->Failure() : traceOutputFailure);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return RunProgram("mudpinwheel-record", argc, argv, Record, {.fileSizeLimitIsFailure = true});
}
