/*
 * Wraps a program's work: the process is prepared, `run` is called, and an exception that escapes
 * becomes one line on standard error and an exit status. The name and the closed-stream flag are
 * set first and read by the later output functions, so those depend on RunProgram having started.
 */
#include "app/common/program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "app/common/exit_status.h"
#include "app/common/process_setup.h"
#include "app/common/shown_text.h"

namespace {

// Keeps the caller's pointer, not a copy: the name must outlive the last report.
const char* programName = "";
bool standardOutputClosed = false;

}  // namespace

int RunProgram(const char* name, int argc, char** argv, int (*run)(int argc, char** argv), ProgramSetup setup) {
  programName = name;
  standardOutputClosed = ReopenClosedStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);
  if (setup.fileSizeLimitIsFailure) std::signal(SIGXFSZ, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Handled before std::exception, its base class, which would otherwise take it.
    return Fail(kExitSoftware, "out of memory");
  } catch (const std::exception& failure) {
    return Fail(kExitSoftware, std::string("internal error: ") + failure.what());
  } catch (...) {
    return Fail(kExitSoftware, "internal error");
  }
}

bool StandardOutputWasClosed() { return standardOutputClosed; }

void Report(const std::string& message) { std::fprintf(stderr, "%s: %s\n", programName, OneLine(message).c_str()); }

int Fail(int status, const std::string& message) {
  Report(message);
  return status;
}

int PrintToStandardOutput(const std::string& text) {
  // Writes would now succeed into /dev/null, and the text would be lost unnoticed.
  if (standardOutputClosed) return Fail(kExitCantCreate, "cannot write to standard output: it is closed");
  // fputs may only fill the buffer, so a full disk can first show at the flush.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return Fail(kExitCantCreate, std::string("cannot write to standard output: ") + std::strerror(errno));
  }
  return 0;
}

std::string VersionText() { return std::string(programName) + " " MUD_VERSION "\nLicense: MIT (Expat)\n"; }
