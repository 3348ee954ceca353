// What an output's name holds before it is written, and so how it is
// written: a new file put in its place, or a stream written as it is.
#pragma once
#include <sys/types.h>

#include <string>

struct OutputRules {
  // A symbolic link at the name is refused ("it is a symbolic link"), even
  // one to a named pipe or a device.
  bool refuseLinks = false;
  // A stream (see OutputTarget) is written as it is; false: refused, as a
  // file is needed.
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
    kStream,  // written in place: a character device (a terminal, /dev/null), a
              // named pipe, or a descriptor the caller opened (/dev/stdout,
              // /dev/fd/N, /proc/self/fd/N), also through a link
  } kind = Kind::kFree;
  // What is at the name (lstat), which a new file may replace only while it is still there.
  dev_t device = 0;
  ino_t inode = 0;
};

// What `name` holds now, or the one-line reason it cannot be written ("it
// is a folder"): a folder, a socket and a block device never are, nor a
// file of the kernel's (in /proc or /sys, "it is a system file"), where a
// write sets what the file stands for.
OutputTarget CheckOutputTarget(const std::string& name, const OutputRules& rules, std::string& error);

// The descriptor of this process's that a name like /dev/stdout or
// /dev/fd/3 stands for, as written, or -1.
int OwnDescriptor(const std::string& name);
// The same for `name` or a symbolic link on the way from it.
int DescriptorLedTo(std::string name);
