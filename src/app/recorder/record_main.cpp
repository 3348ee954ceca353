// mudpinwheel-record: the show on the virtual clock, as fast as the CPU
// allows, with its frames, video memory and machine trace written to files,
// and its frames encoded as a video.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "app/common/host_clock.h"
#include "app/recorder/output_clashes.h"
#include "app/common/output_failure.h"
#include "app/common/process_setup.h"
#include "app/recorder/progress.h"
#include "app/recorder/record_options.h"
#include "app/recorder/recorder_sink.h"
#include "app/recorder/trace_file.h"
#include "app/recorder/video_module.h"
#include "app/recorder/video_recording.h"
#include "app/viewer/timeline.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

constexpr int kUsageError = 64;
constexpr int kSoftwareError = 70;
constexpr int kCannotCreate = 73;
constexpr FrameSize kDefaultVideoSize = {1600, 1200};

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// Ctrl-C and the like stop the recording at the next retrace, or at once in
// a wait for a picture's data (StopIfAsked). Repeats are caught too: tools
// like timeout(1) send the signal twice, and finishing the video takes well
// under a second. System calls are restarted after the handler, so that no
// write to an output fails for it; the waits for data are not.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void StopIfAsked() {
  if (stopSignal) throw RecordingStopped{};
}

// A closed standard stream would pass its number on to the next file opened
// (the trace, a frame), and the show's output would go into it. A closed
// pipe or a file grown too large is a failed write, not the end of the
// program: the show's output is then lost, and an output file reports it.
bool standardOutputClosed = false;

void PrepareProcess() {
  standardOutputClosed = ReopenClosedStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool EnsureDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) {
    struct stat info;
    return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return false;
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "mudpinwheel-record: %s\n", message.c_str());
  return status;
}

// Text the user asked for (--help, --version): status 73 if it did not all
// reach standard output.
int PrintText(const char* text) {
  return PrintRequested(text, standardOutputClosed, "mudpinwheel-record") ? 0 : kCannotCreate;
}

int Record(int argc, char** argv) {
  PrepareProcess();
  RecordOptions options;
  std::string error;
  if (!ParseRecordOptions(argc, argv, options, error)) return Fail(kUsageError, error);
  if (options.help) return PrintText(kRecordUsage);
  if (options.version) return PrintText("mudpinwheel-record " MUD_VERSION "\n");
  if (std::optional<std::string> clash = FindOutputClash(options)) return Fail(kUsageError, *clash);

  const bool recordsVideo = !options.videoFile.empty();
  VideoEncoderFactory videoEncoder = nullptr;
  if (recordsVideo) {
    if (!(videoEncoder = LoadVideoModule(error))) return Fail(kSoftwareError, error);
    if (std::optional<std::string> inUse = VideoRecording::NameInUse(options.videoFile)) return Fail(kCannotCreate, *inUse);
  }
  for (const std::string* dir : {&options.framesDir, &options.screensDir}) {
    if (!dir->empty() && !EnsureDirectory(*dir)) return Fail(kCannotCreate, "cannot create the folder " + *dir);
  }
  std::optional<TraceFile> traceFile;
  try {
    if (!options.traceFile.empty()) traceFile.emplace(options.traceFile);
  } catch (const OutputFailure& failure) {
    return Fail(kCannotCreate, failure.message);
  }
  TraceLog trace(traceFile ? traceFile->Writer() : TraceWriter());

  const FrameSize size = options.size.value_or(kDefaultVideoSize);
  std::optional<VideoRecording> video;
  if (recordsVideo) {
    try {
      video.emplace(videoEncoder, options.videoFile, VideoSettings{size.width, size.height, options.lossless});
    } catch (const OutputFailure& failure) {
      return Fail(kCannotCreate, failure.message);
    }
  }

  RecorderOutputs outputs;
  outputs.framesDir = options.framesDir;
  outputs.screensDir = options.screensDir;
  outputs.first = options.first;
  outputs.last = options.last;
  outputs.scaleFrames = options.size.has_value();
  if (recordsVideo || outputs.scaleFrames) outputs.scaler.emplace(size.width, size.height);
  outputs.video = video ? &video->Encoder() : nullptr;
  outputs.stop = &stopSignal;
  RecordProgress progress = RecordProgress::ForStandardError(recordsVideo);
  RecorderSink sink(outputs, progress);
  const bool writesFiles = !options.framesDir.empty() || !options.screensDir.empty();
  // With any output, a stop signal ends the run with what was written so far.
  const bool writesOutput = writesFiles || recordsVideo || traceFile;

  MachineConfig config;
  config.sink = writesOutput ? &sink : nullptr;
  config.trace = traceFile ? &trace : nullptr;
  config.seed = options.seed;
  if (options.breakAtMs) config.breakAt = *options.breakAtMs * kTicksPerMillisecond;
  config.startTime = HostTimeOfDay();
  if (writesOutput) {
    CatchStopSignals();
    config.whileBlocked = StopIfAsked;
  }
  auto stopEarly = [&](int status, const std::string& why) {
    progress.End();
    trace.Flush();
    return Fail(status, why + (video ? video->KeepWhatThereIs() : ""));
  };
  int status = 0;
  try {
    // The line's length: the show played once headless with the same
    // settings (a stop signal while it waits on a picture stops it too).
    if (progress.DrawsLine()) progress.SetShowLength(std::max<uint64_t>(1, MeasureShow(config).lastRetrace));
    StartMachine(config);
    try {
      RunShow();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    if (writesFiles) sink.WriteEnd();
    if (video) {
      sink.FinishVideo();
      video->PutInPlace();
    }
  } catch (const OutputFailure& failure) {
    return stopEarly(kCannotCreate, failure.message);
  } catch (const RecordingStopped&) {
    return stopEarly(128 + stopSignal, std::string("stopped by ") + strsignal(stopSignal));
  } catch (const std::bad_alloc&) {
    return stopEarly(kSoftwareError, "out of memory");
  }
  progress.End();
  trace.Flush();
  if (!trace.Ok()) return Fail(kCannotCreate, traceFile->Failure());
  return status;
}

}  // namespace

// Any failure of the program's own ends it with one line, never an uncaught
// exception.
int main(int argc, char** argv) {
  try {
    return Record(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail(kSoftwareError, "out of memory");
  } catch (const std::exception& failure) {
    return Fail(kSoftwareError, std::string("internal error: ") + failure.what());
  } catch (...) {
    return Fail(kSoftwareError, "internal error");
  }
}
