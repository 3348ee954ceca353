#include "app/recorder/video/video_file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kBufferSize = 1 << 16;

struct FileAt {
  int fd;
  int64_t position;
};

int Read(void* opaque, uint8_t* buffer, int size) {
  FileAt& file = *static_cast<FileAt*>(opaque);
  ssize_t n;
  while ((n = ::pread(file.fd, buffer, size_t(size), file.position)) < 0 && errno == EINTR) {
  }
  if (n < 0) return AVERROR(errno);
  if (n == 0) return AVERROR_EOF;
  file.position += n;
  return int(n);
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int Write(void* opaque, const uint8_t* buffer, int size) {
#else
int Write(void* opaque, uint8_t* buffer, int size) {
#endif
  FileAt& file = *static_cast<FileAt*>(opaque);
  for (int done = 0; done < size;) {
    ssize_t n = ::pwrite(file.fd, buffer + done, size_t(size - done), file.position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR(ENOSPC);  // nothing taken: never success, nor a loop
    done += int(n);
    file.position += n;
  }
  return size;
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
  FileAt& file = *static_cast<FileAt*>(opaque);
  struct stat info;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return ::fstat(file.fd, &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
    case SEEK_SET: file.position = offset; break;
    case SEEK_CUR: file.position += offset; break;
    case SEEK_END:
      if (::fstat(file.fd, &info) != 0) return AVERROR(errno);
      file.position = int64_t(info.st_size) + offset;
      break;
    default: return AVERROR(EINVAL);
  }
  return file.position;
}

}  // namespace

AVIOContext* OpenFileIo(int fd, bool write) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  auto* file = new (std::nothrow) FileAt{fd, 0};
  AVIOContext* io = buffer && file
                        ? avio_alloc_context(buffer, kBufferSize, write, file, Read, write ? Write : nullptr, Seek)
                        : nullptr;
  if (!io) {
    av_free(buffer);
    delete file;
  }
  return io;
}

int CloseFileIo(AVIOContext*& io) {
  if (!io) return 0;
  if (io->write_flag) avio_flush(io);
  int error = io->error;
  delete static_cast<FileAt*>(io->opaque);
  av_freep(&io->buffer);
  avio_context_free(&io);
  return error;
}
