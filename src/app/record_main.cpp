// mudpinwheel-record: the show on the virtual clock, as fast as the CPU
// allows, with its frames, video memory and machine trace written to files,
// and its frames encoded as a video.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/host_clock.h"
#include "app/progress.h"
#include "app/record_options.h"
#include "app/recorder_sink.h"
#include "app/video_encoder.h"
#include "app/video_names.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

constexpr int kUsageError = 64;
constexpr int kCannotCreate = 73;
constexpr FrameSize kDefaultVideoSize = {1600, 1200};

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// Ctrl-C and the like stop the recording at the next retrace. Repeats are
// caught too: tools like timeout(1) send the signal twice, and finishing the
// video takes well under a second.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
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

}  // namespace

int main(int argc, char** argv) {
  // A closed standard stream would pass its number on to the next file
  // opened (the trace, a frame), and the show's output would go into it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
  RecordOptions options;
  std::string error;
  if (!ParseRecordOptions(argc, argv, options, error)) return Fail(kUsageError, error);
  if (options.help) {
    std::fputs(kRecordUsage, stdout);
    return 0;
  }
  if (options.version) {
    if (std::printf("mudpinwheel-record %s\n", MUD_VERSION) < 0 || std::fflush(stdout) != 0) {
      return Fail(kCannotCreate, std::string("cannot write the version: ") + std::strerror(errno));
    }
    return 0;
  }
  for (const std::string* dir : {&options.framesDir, &options.screensDir}) {
    if (!dir->empty() && !EnsureDirectory(*dir)) return Fail(kCannotCreate, "cannot create the folder " + *dir);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
  if (!options.traceFile.empty()) {
    traceFile.reset(std::fopen(options.traceFile.c_str(), "w"));
    if (!traceFile) return Fail(kCannotCreate, "cannot create " + options.traceFile + ": " + std::strerror(errno));
  }
  TraceLog trace(traceFile.get());

  const bool recordsVideo = !options.videoFile.empty();
  const std::string partialVideo = recordsVideo ? PartialVideoName(options.videoFile) : "";
  const FrameSize size = options.size.value_or(kDefaultVideoSize);
  std::optional<VideoEncoder> video;
  if (recordsVideo) {
    try {
      video.emplace(partialVideo, VideoMuxerFor(options.videoFile), VideoSettings{size.width, size.height, options.lossless});
    } catch (const OutputFailure& failure) {
      std::remove(partialVideo.c_str());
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
  outputs.video = video ? &*video : nullptr;
  outputs.stop = &stopSignal;
  RecordProgress progress = RecordProgress::ForStandardError(recordsVideo);
  RecorderSink sink(outputs, progress);
  const bool writesFiles = !options.framesDir.empty() || !options.screensDir.empty();

  MachineConfig config;
  config.sink = writesFiles || recordsVideo ? &sink : nullptr;
  config.trace = traceFile ? &trace : nullptr;
  config.seed = options.seed;
  if (options.breakAtMs) config.breakAt = *options.breakAtMs * kTicksPerMillisecond;
  config.startTime = HostTimeOfDay();
  if (config.sink) CatchStopSignals();
  StartMachine(config);

  // Ends the video: renamed to its name when `complete`, else kept as partial.
  auto finishVideo = [&](bool complete) {
    if (!video) return;
    try {
      sink.FinishVideo();
    } catch (const OutputFailure&) {
      video.reset();  // no second try
      throw;
    }
    video.reset();
    if (complete && std::rename(partialVideo.c_str(), options.videoFile.c_str()) != 0) {
      throw OutputFailure{"cannot rename " + partialVideo + " to " + options.videoFile + ": " + std::strerror(errno)};
    }
  };
  auto stopEarly = [&](int status, const std::string& why) {
    progress.End();
    try {
      finishVideo(false);
    } catch (const OutputFailure& failure) {
      Fail(status, failure.message);
    }
    return Fail(status, why + (recordsVideo ? "; the video so far is " + partialVideo : ""));
  };

  int status = 0;
  try {
    try {
      RunShow();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    if (writesFiles) sink.WriteEnd();
    finishVideo(true);
  } catch (const OutputFailure& failure) {
    return stopEarly(kCannotCreate, failure.message);
  } catch (const RecordingStopped&) {
    return stopEarly(128 + stopSignal, std::string("stopped by ") + strsignal(stopSignal));
  }
  progress.End();
  trace.Flush();
  if (!trace.Ok()) return Fail(kCannotCreate, "cannot write the trace to " + options.traceFile);
  return status;
}
