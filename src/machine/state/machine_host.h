// The host's attachments to the machine: where frames, the trace and
// standard output go. They are not part of the emulated PC.
#pragma once
#include <string>

class FileCache;
class FrameSink;
class TraceLog;

// A host's callback with the context it needs (its viewer, say).
struct HostCallback {
  void (*call)(void* context) = nullptr;
  void* context = nullptr;
  explicit operator bool() const { return call != nullptr; }
  void operator()() const { call(context); }
  bool operator==(const HostCallback&) const = default;
};

// Where the machine's output goes and its files come from; set by
// StartMachine and the Attach calls.
struct MachineHost {
  FrameSink* sink = nullptr;
  TraceLog* trace = nullptr;
  std::string* console = nullptr;
  // Called while the machine waits for the host with its clock standing still:
  // a read of a picture file that has no data yet (a terminal, say). It is
  // called when the wait begins and again after every slice of the wait, at
  // most 100 ms of real time; a signal caught by a handler ends the slice at
  // once. It runs outside any signal handler, so it may do anything; to end
  // the program it throws (the exception leaves through RunShow to the front
  // end, as ProgramEnd does, with the trace and virtual time as they were
  // before the read). When it returns, the wait goes on. None: the wait goes
  // on until data comes or the process is killed.
  HostCallback whileBlocked;
  // The files the program opens, read once and then replayed from memory;
  // none: each open reads the host's file system as it is then.
  FileCache* files = nullptr;
};
