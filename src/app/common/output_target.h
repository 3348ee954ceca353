// What an output's name holds before it is written, and so how it is
// written: a new file put in its place, or a stream written as it is.
#pragma once
#include <sys/types.h>

#include <string>

struct OutputRules {
  // A symbolic link at the name is refused ("it is a symbolic link"), even
  // one to a named pipe or a device.
  bool refuseLinks = false;
  // A named pipe, a terminal or another character device (/dev/null,
  // /dev/stdout) is written as it is; false: refused, as a file is needed.
  bool streams = true;
  // Written where it is, as it is made: a file there is emptied and written
  // over, a missing one created. Otherwise a new file is made beside the
  // name and put in its place when complete.
  bool inPlace = false;
  // Only a free name is written: whatever is there is never replaced
  // ("File exists").
  bool onlyFree = false;
};

struct OutputTarget {
  enum class Kind {
    kFree,    // nothing there
    kFile,    // a regular file, or a symbolic link that is replaced, not followed
    kStream,  // written in place: a named pipe, a device, anything in /dev or /proc
  } kind = Kind::kFree;
  // What is at the name (lstat), which a new file may replace only while it is still there.
  dev_t device = 0;
  ino_t inode = 0;
};

// What `name` holds now, or the one-line reason it cannot be written ("it
// is a folder"): a folder, a socket and a block device never are.
OutputTarget CheckOutputTarget(const std::string& name, const OutputRules& rules, std::string& error);
