/*
 * Starts programs for tests and collects their exit status and output. RunProgram and StartProgram
 * share Spawn, which sends output to files, while RunOnTerminal forks onto a pseudo-terminal and
 * reads from it. Each pid ends in WaitProgram, which also reaps the process, so it must be called
 * just once per pid.
 */
#include "run_program.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/built_program.h"


namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // These pointers borrow argv's strings, which must stay alive until the spawn call returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number instead of setting errno; the actions are already freed
  // by now, so throwing leaks nothing.
  if (error != 0) throw std::runtime_error("cannot run " + argv[0]);
  return pid;
}

}  // namespace

int WaitProgram(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  // A program killed by SIGINT (2) gives 128 + 2 = 130, as in a shell.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramResult RunProgram(const std::vector<std::string>& argv) {
  const std::string out = ".program-out", err = ".program-err";
  ProgramResult result;
  result.status = WaitProgram(Spawn(argv, out, err));
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  // Tests count what is in the current folder, so the capture files must not stay there.
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

ProgramResult RunOnTerminal(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int terminal = -1;
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    execvp(args[0], args.data());
    // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  ProgramResult result;
  char buffer[4096];
  // Reading fails with EIO once the program has ended and closed its side.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
    if (n > 0) result.out.append(buffer, size_t(n));
  }
  close(terminal);
  // Waiting comes after the reading, since a program blocked on a full terminal buffer would never
  // end.
  result.status = WaitProgram(pid);
  return result;
}

pid_t StartProgram(const std::vector<std::string>& argv, const std::string& err) {
  return Spawn(argv, "/dev/null", err);
}

// A file that cannot be opened reads as an empty string, like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> Recorder(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), BuiltProgram(RECORDER_EXE));
  return arguments;
}
