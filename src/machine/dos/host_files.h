// The host's file system as DOS sees it: files opened for reading, and the
// DOS error codes for what goes wrong.
#pragma once
#include <cstdint>
#include <string>

// Opens `name` for reading without ever waiting (a device with no data yet
// reads as not ready) and never as the process's terminal. Returns 0 with
// the descriptor in `fd`, and whether it is a regular file in `regular`; or
// the DOS error code (a directory is access denied, as DOS opens files and
// devices only).
uint16_t OpenHostFile(const std::string& name, int& fd, bool& regular);

// The DOS error code for a failed system call's errno.
uint16_t DosErrorCode(int error);
