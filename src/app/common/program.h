// What the three programs do alike around their own work: the process set up
// before it, one line for whatever escapes it, and the way messages and the
// text the user asked for are written.
#pragma once
#include <string>

struct ProgramSetup {
  // Writing past the file size limit is a failed write (73), not the end of
  // the process: for a program that writes large files.
  bool fileSizeLimitIsFailure = false;
};

// main() for the program `name`: prepares the process (closed standard
// streams opened on /dev/null, so that their numbers go to no file of ours;
// SIGPIPE ignored, so that a closed pipe is a failed write), then returns
// run(argc, argv). Whatever escapes `run` ends it with status 70 and one line
// ("NAME: out of memory", "NAME: internal error: ...").
int RunProgram(const char* name, int argc, char** argv, int (*run)(int argc, char** argv), ProgramSetup setup = {});

// Whether standard output was closed when the program started (it is
// /dev/null now).
bool StandardOutputWasClosed();

// "NAME: message" on standard error, on one line: a control character that
// a name in it brought is escaped.
void Report(const std::string& message);
// Reports `message` and returns `status`, for `return Fail(...)`.
int Fail(int status, const std::string& message);

// Text for standard output that is the point of the run (--help, --version,
// a report of what was made): 0 once all of it got there, else 73 and one
// line saying why.
int PrintToStandardOutput(const std::string& text);

// The --version text: "NAME VERSION" and the licence.
std::string VersionText();
