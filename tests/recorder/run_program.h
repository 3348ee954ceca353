// Running programs from tests: the recorder, ffprobe and ffmpeg.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Runs argv[0] (looked up in PATH) in the current folder and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv);

// Runs it with a terminal for standard input, output and error; `out` gets
// all that it wrote there.
ProgramResult RunOnTerminal(const std::vector<std::string>& argv);

// Starts it with standard output to /dev/null and standard error to `err`;
// see WaitProgram.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& err = "/dev/null");
int WaitProgram(pid_t pid);

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// The recorder under test, with these arguments.
std::vector<std::string> Recorder(std::vector<std::string> arguments);
