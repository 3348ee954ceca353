// FFmpeg's reading and writing done on a file descriptor of the recorder's,
// so that FFmpeg never opens a file by its name. Each context keeps its own
// position (pread, pwrite), so two may share one descriptor, as moving an
// MP4's index to the front needs.
#pragma once
extern "C" {
#include <libavformat/avio.h>
}

// A context on `fd` from offset 0, or nullptr when out of memory. The
// descriptor stays the caller's.
AVIOContext* OpenFileIo(int fd, bool write);
// Flushes and frees it; returns the first error it met, or 0.
int CloseFileIo(AVIOContext*& io);
