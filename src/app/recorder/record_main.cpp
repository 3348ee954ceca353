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
#include "app/recorder/clip_frames.h"
#include "app/recorder/clip_range.h"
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
// The lossless formats' frames take many more bytes: a smaller default.
constexpr FrameSize kDefaultLosslessSize = {640, 480};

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

// The video's rate: the one asked for, every second retrace for a GIF (its
// delays are whole centiseconds, and browsers slow down any under two), or
// one frame a retrace.
std::optional<VideoRate> VideoRateFor(const RecordOptions& options) {
  if (options.fps) return VideoRate{int(*options.fps), 1};
  if (IsGif(*options.videoFormat)) return VideoRate{kRetraceRate.numerator, 2 * kRetraceRate.denominator};
  return std::nullopt;
}

// A chapter at each scene's first frame in the clip, and one for the scene
// that the clip starts in.
std::vector<VideoChapter> SceneChapters(const ShowTimeline& timeline, const Clip& clip, const ClipFrames& frames) {
  std::vector<VideoChapter> chapters;
  for (const SceneMark& scene : timeline.scenes) {
    if (scene.retrace > clip.last) break;
    const int64_t start = scene.retrace <= clip.first ? 0 : frames.OutputsOf(scene.retrace).first;
    if (!chapters.empty() && chapters.back().start == start) chapters.pop_back();
    chapters.push_back({start, ShowStepName(scene.step)});
  }
  return chapters;
}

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

  MachineConfig config;
  config.seed = options.seed;
  config.pc = options.pc;
  if (options.breakAtMs) config.breakAt = *options.breakAtMs * kTicksPerMillisecond;
  config.startTime = HostTimeOfDay();
  // The show's timeline, for a range, the chapters and the progress line:
  // the show played once headless with the same settings.
  const bool measures = options.clip.Given() || recordsVideo;
  ShowTimeline timeline;
  if (measures) timeline = MeasureShow(config);
  Clip clip;
  if (options.clip.Given()) {
    std::optional<Clip> resolved = ResolveClip(options.clip, timeline, error);
    if (!resolved) return Fail(kExitUsage, error);
    clip = *resolved;
  } else if (timeline.complete) {
    clip.end = timeline.lastRetrace * kTicksPerFrame;
    clip.last = timeline.lastRetrace;
  }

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
  const bool gif = recordsVideo && IsGif(*options.videoFormat);
  const bool lossless = recordsVideo && options.videoFormat->lossless;
  const FrameSize size = options.size.value_or(lossless ? kDefaultLosslessSize : kDefaultVideoSize);
  RecorderOutputs outputs;
  std::optional<VideoRecording> video;
  std::optional<TraceFile> traceFile;
  try {
    if (recordsVideo) {
      outputs.videoFrames.emplace(clip, VideoRateFor(options));
      VideoSettings settings;
      settings.width = size.width;
      settings.height = size.height;
      settings.rate = outputs.videoFrames->Rate();
      settings.lossless = options.lossless;
      settings.frames = outputs.videoFrames->Count();
      if (options.videoFormat->chapters && clip.last != UINT64_MAX) {
        settings.chapters = SceneChapters(timeline, clip, *outputs.videoFrames);
      }
      video.emplace(videoEncoder, options.videoFile, settings);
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

  outputs.framesDir = options.framesDir;
  outputs.screensDir = options.screensDir;
  outputs.first = clip.first;
  outputs.last = clip.last;
  outputs.scaleFrames = options.size.has_value() || options.crt;
  if (recordsVideo || outputs.scaleFrames) outputs.layout = LayOutPicture(size);
  outputs.nearest = gif;
  outputs.crt = options.crt;
  outputs.video = video ? &video->Encoder() : nullptr;
  outputs.stop = &stopSignal;
  RecordProgress progress = RecordProgress::ForStandardError(recordsVideo);
  RecorderSink sink(outputs, progress);

  config.sink = writesOutput ? &sink : nullptr;
  config.trace = traces ? &trace : nullptr;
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
    const uint64_t lastShown = std::min(clip.last, timeline.lastRetrace);
    if (progress.DrawsLine()) progress.SetShowLength(lastShown >= clip.first ? lastShown - clip.first + 1 : 1);
    status = PlayShow(machine, config);
    // DIR/*.png is the clip's frames: the end screen is one only at the show's end.
    if (writesFiles && clip.reachesEnd) sink.WriteEnd();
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
