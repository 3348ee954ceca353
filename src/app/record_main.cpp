// mudpinwheel-record: the show on the virtual clock, as fast as the CPU
// allows, with its frames, video memory and machine trace written to files.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/host_clock.h"
#include "app/record_options.h"
#include "app/recorder_sink.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "show/run_show.h"

namespace {

constexpr int kUsageError = 64;
constexpr int kCannotCreate = 73;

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
  RecordOptions options;
  std::string error;
  if (!ParseRecordOptions(argc, argv, options, error)) return Fail(kUsageError, error);
  if (options.help) {
    std::fputs(kRecordUsage, stdout);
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
  RecorderSink sink(options.framesDir, options.screensDir, options.first, options.last);
  bool writesFiles = !options.framesDir.empty() || !options.screensDir.empty();

  MachineConfig config;
  config.sink = writesFiles ? &sink : nullptr;
  config.trace = traceFile ? &trace : nullptr;
  config.seed = options.seed;
  if (options.breakAtMs) config.breakAt = *options.breakAtMs * kTicksPerMillisecond;
  config.startTime = HostTimeOfDay();
  StartMachine(config);

  int status = 0;
  try {
    try {
      RunShow();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    if (writesFiles) sink.WriteEnd();
  } catch (const OutputFailure& failure) {
    return Fail(kCannotCreate, failure.message);
  }
  trace.Flush();
  if (!trace.Ok()) return Fail(kCannotCreate, "cannot write the trace to " + options.traceFile);
  return status;
}
