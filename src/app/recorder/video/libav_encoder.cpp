#include "app/recorder/video/libav_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "app/common/output_failure.h"
#include "app/recorder/video/video_convert.h"
#include "app/recorder/video/video_file_io.h"

namespace {

// A part of the file ends at each keyframe (about a second apart) and after
// at most half a second of frames: with the encoder's delay (up to about 36
// frames at 1600x1200), what is on disk is never much more than a second
// behind.
constexpr double kKeyframeSeconds = 1, kPartSeconds = 0.5;

// The encoder for a format, and the pixels it takes.
struct Codec {
  const char* encoder;
  AVPixelFormat pixels;
};

Codec CodecFor(const char* muxer, bool lossless) {
  if (std::strcmp(muxer, "webm") == 0) return {"libvpx-vp9", AV_PIX_FMT_YUV420P};
  if (std::strcmp(muxer, "apng") == 0) return {"apng", AV_PIX_FMT_RGB24};
  return lossless ? Codec{"libx264rgb", AV_PIX_FMT_BGR0} : Codec{"libx264", AV_PIX_FMT_YUV420P};
}

// Settings that make each encoder fast and its picture close to the frames.
void SetEncoderOptions(AVCodecContext& c, const char* encoder, bool lossless) {
  if (std::strcmp(encoder, "libvpx-vp9") == 0) {
    c.bit_rate = 0;  // quality alone decides
    av_opt_set(c.priv_data, "crf", "24", 0);
    av_opt_set(c.priv_data, "deadline", "realtime", 0);
    av_opt_set(c.priv_data, "cpu-used", "8", 0);
    av_opt_set(c.priv_data, "row-mt", "1", 0);
    av_opt_set(c.priv_data, "tile-columns", "2", 0);
  } else if (std::strcmp(encoder, "apng") == 0) {
    c.compression_level = 3;  // zlib's: most of the size of 9, in a fraction of the time
  } else {
    av_opt_set(c.priv_data, "preset", "veryfast", 0);
    av_opt_set(c.priv_data, lossless ? "qp" : "crf", lossless ? "0" : "18", 0);
  }
}

int FramesIn(double seconds, AVRational frameTime) {
  return std::max(1, int(std::lround(seconds / av_q2d(frameTime))));
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void Check(int code, const std::string& what) {
  if (code < 0) throw OutputFailure{what + ": " + ErrorText(code)};
}

// bgr0 is B, G, R, 0 in memory: 0x00RRGGBB pixels as a little-endian CPU stores them.
void CopyAsBgr0(const uint32_t* pixels, uint8_t* out, int width) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, pixels, size_t(width) * 4);
  } else {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[x];
      out[4 * x] = uint8_t(p);
      out[4 * x + 1] = uint8_t(p >> 8);
      out[4 * x + 2] = uint8_t(p >> 16);
      out[4 * x + 3] = 0;
    }
  }
}

// rgb24 is R, G, B in memory.
void CopyAsRgb24(const uint32_t* pixels, uint8_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = pixels[x];
    out[3 * x] = uint8_t(p >> 16);
    out[3 * x + 1] = uint8_t(p >> 8);
    out[3 * x + 2] = uint8_t(p);
  }
}

// The chapters at their frames, in the video's time; they end where the
// next begins, the last at the end of the video.
void AddChapters(AVFormatContext& format, const VideoSettings& settings, AVRational frameTime) {
  const std::vector<VideoChapter>& chapters = settings.chapters;
  if (chapters.empty()) return;
  format.chapters = static_cast<AVChapter**>(av_calloc(chapters.size(), sizeof(AVChapter*)));
  if (!format.chapters) throw OutputFailure{"out of memory for the chapters"};
  for (size_t i = 0; i < chapters.size(); ++i) {
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!chapter) throw OutputFailure{"out of memory for the chapters"};
    format.chapters[format.nb_chapters++] = chapter;
    chapter->id = int64_t(i) + 1;
    chapter->time_base = frameTime;
    chapter->start = chapters[i].start;
    chapter->end = i + 1 < chapters.size() ? chapters[i + 1].start : settings.frames;
    av_dict_set(&chapter->metadata, "title", chapters[i].title.c_str(), 0);
  }
}

// An output's muxer, and an input's demuxer, on descriptors of ours.
struct Muxer {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  ~Muxer() {
    avformat_free_context(format);
    CloseFileIo(io);
  }
};

struct Demuxer {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  ~Demuxer() {
    avformat_close_input(&format);
    CloseFileIo(io);
  }
};

struct Encoder {
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
};

// Moving an MP4's index to the front reads the file back while writing it:
// through a second context on the same descriptor (the format's opaque).
int OpenAgain(AVFormatContext* format, AVIOContext** io, const char*, int flags, AVDictionary**) {
  *io = OpenFileIo(*static_cast<const int*>(format->opaque), flags & AVIO_FLAG_WRITE);
  return *io ? 0 : AVERROR(ENOMEM);
}

int CloseAgain(AVFormatContext*, AVIOContext* io) { return CloseFileIo(io); }

class LibavEncoder final : public VideoEncoder {
 public:
  LibavEncoder(int fd, const char* name, const char* muxer, const VideoSettings& settings);

  void Add(const Image& image, int64_t index) override;
  void Finish() override;
  int64_t FramesKept() const override { return kept_; }
  bool Rewrites() const override { return fragmented_; }
  void Rewrite(int fd, const char* name) override;

 private:
  void Send(bool flush);
  void EndPart();
  // Runs a step that writes; when it fails, cuts the file back to its last
  // complete part and writes no more.
  template <typename Step>
  void Writing(Step step);

  int fd_;
  std::string name_;
  VideoSettings settings_;
  AVRational frameTime_;
  bool fragmented_;
  int partFrames_;
  Muxer out_;
  Encoder encoder_;
  AVStream* stream_ = nullptr;
  int64_t written_ = 0;    // packets given to the muxer, one a frame
  int64_t kept_ = 0;       // frames in complete parts on disk
  int64_t keptBytes_ = 0;  // where the last complete part ends
  bool failed_ = false, finished_ = false;
};

LibavEncoder::LibavEncoder(int fd, const char* name, const char* muxer, const VideoSettings& settings)
    : fd_(fd),
      name_(name),
      settings_(settings),
      frameTime_{settings.rate.denominator, settings.rate.numerator},
      fragmented_(std::strcmp(muxer, "mp4") == 0),
      partFrames_(FramesIn(kPartSeconds, frameTime_)) {
  av_log_set_level(AV_LOG_QUIET);  // what goes wrong is told in the failure's one line
  Check(avformat_alloc_output_context2(&out_.format, nullptr, muxer, name), "cannot write " + name_);
  out_.format->pb = out_.io = OpenFileIo(fd, true);
  const Codec choice = CodecFor(muxer, settings.lossless);
  const char* encoderName = choice.encoder;
  const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
  if (!codec) throw OutputFailure{std::string("FFmpeg has no ") + encoderName + " encoder"};
  encoder_.codec = avcodec_alloc_context3(codec);
  encoder_.frame = av_frame_alloc();
  encoder_.packet = av_packet_alloc();
  stream_ = avformat_new_stream(out_.format, nullptr);
  if (!out_.io || !encoder_.codec || !encoder_.frame || !encoder_.packet || !stream_) {
    throw OutputFailure{"out of memory for " + name_};
  }

  AVCodecContext& c = *encoder_.codec;
  c.width = settings.width;
  c.height = settings.height;
  c.time_base = frameTime_;
  c.framerate = av_inv_q(frameTime_);
  c.sample_aspect_ratio = {1, 1};
  c.thread_count = 0;  // one per core
  c.gop_size = FramesIn(kKeyframeSeconds, frameTime_);
  c.pix_fmt = choice.pixels;
  const bool rgb = c.pix_fmt != AV_PIX_FMT_YUV420P;
  // The frames are sRGB, whose primaries and transfer are BT.709's; the YUV
  // matrix is BT.709's too (RgbToYuv420), at every size.
  c.color_primaries = AVCOL_PRI_BT709;
  c.color_trc = AVCOL_TRC_BT709;
  c.colorspace = rgb ? AVCOL_SPC_RGB : AVCOL_SPC_BT709;
  c.color_range = rgb ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
  if (out_.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  SetEncoderOptions(c, encoderName, settings.lossless);
  Check(avcodec_open2(&c, codec, nullptr), std::string("cannot start the ") + encoderName + " encoder");
  Check(avcodec_parameters_from_context(stream_->codecpar, &c), "cannot set up " + name_);
  stream_->time_base = frameTime_;
  stream_->avg_frame_rate = c.framerate;
  stream_->r_frame_rate = c.framerate;

  // Parts end where EndPart says: an MP4 fragment (its index before its
  // frames) or a Matroska cluster. A fragmented MP4 has no chapters: the
  // ordinary one it becomes gets them.
  AVDictionary* options = nullptr;
  if (fragmented_) av_dict_set(&options, "movflags", "frag_custom+delay_moov+default_base_moof", 0);
  if (std::strcmp(muxer, "matroska") == 0) AddChapters(*out_.format, settings, frameTime_);
  // An animated PNG plays over and over, as shared clips do.
  if (std::strcmp(muxer, "apng") == 0) av_dict_set(&options, "plays", "0", 0);
  int status = avformat_write_header(out_.format, &options);
  av_dict_free(&options);
  Check(status, "cannot write " + name_);
  avio_flush(out_.io);
  Check(out_.io->error, "cannot write " + name_);
  keptBytes_ = avio_tell(out_.io);

  AVFrame& frame = *encoder_.frame;
  frame.format = c.pix_fmt;
  frame.width = c.width;
  frame.height = c.height;
  Check(av_frame_get_buffer(&frame, 0), "out of memory for " + name_);
}

template <typename Step>
void LibavEncoder::Writing(Step step) {
  if (failed_) return;
  try {
    step();
  } catch (const OutputFailure&) {
    failed_ = true;
    // Past the last part there is at most the start of another, which
    // players would skip anyway.
    [[maybe_unused]] int cut = ::ftruncate(fd_, keptBytes_);
    throw;
  }
}

void LibavEncoder::Add(const Image& image, int64_t index) {
  Writing([&] {
    AVFrame& frame = *encoder_.frame;
    Check(av_frame_make_writable(&frame), "out of memory for " + name_);
    if (frame.format == AV_PIX_FMT_YUV420P) {
      RgbToYuv420(image, frame.data, frame.linesize);
    } else if (frame.format == AV_PIX_FMT_RGB24) {
      for (int y = 0; y < image.height; ++y) {
        CopyAsRgb24(&image.pixels[size_t(y) * image.width], frame.data[0] + ptrdiff_t(y) * frame.linesize[0],
                    image.width);
      }
    } else {
      for (int y = 0; y < image.height; ++y) {
        CopyAsBgr0(&image.pixels[size_t(y) * image.width], frame.data[0] + ptrdiff_t(y) * frame.linesize[0],
                   image.width);
      }
    }
    frame.pts = index;
    Send(false);
  });
}

void LibavEncoder::Finish() {
  if (finished_) return;
  Writing([&] {
    Send(true);
    Check(av_write_trailer(out_.format), "cannot finish " + name_);
    avio_flush(out_.io);
    Check(out_.io->error, "cannot finish " + name_);
    kept_ = written_;
    keptBytes_ = avio_tell(out_.io);
    finished_ = true;
  });
}

void LibavEncoder::Send(bool flush) {
  AVPacket* packet = encoder_.packet;
  Check(avcodec_send_frame(encoder_.codec, flush ? nullptr : encoder_.frame), "cannot encode a frame for " + name_);
  for (;;) {
    int status = avcodec_receive_packet(encoder_.codec, packet);
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
    Check(status, "cannot encode a frame for " + name_);
    if (written_ > kept_ && ((packet->flags & AV_PKT_FLAG_KEY) || written_ - kept_ >= partFrames_)) EndPart();
    packet->duration = 1;  // every frame lasts one frame time
    av_packet_rescale_ts(packet, frameTime_, stream_->time_base);
    packet->stream_index = stream_->index;
    Check(av_write_frame(out_.format, packet), "cannot write " + name_);
    ++written_;
  }
}

// Writes out the part so far: the file is complete up to here.
void LibavEncoder::EndPart() {
  Check(av_write_frame(out_.format, nullptr), "cannot write " + name_);
  avio_flush(out_.io);
  Check(out_.io->error, "cannot write " + name_);
  kept_ = written_;
  keptBytes_ = avio_tell(out_.io);
}

// The fragmented file's frames copied into an ordinary MP4, whose index the
// muxer moves to the front at the end.
void LibavEncoder::Rewrite(int fd, const char* name) {
  const std::string cannotWrite = std::string("cannot write ") + name;
  Demuxer in;
  in.format = avformat_alloc_context();
  in.io = OpenFileIo(fd_, false);
  if (!in.format || !in.io) throw OutputFailure{"out of memory for " + std::string(name)};
  in.format->pb = in.io;
  in.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  Check(avformat_open_input(&in.format, nullptr, av_find_input_format("mp4"), nullptr), "cannot read " + name_);
  if (in.format->nb_streams != 1) throw OutputFailure{"cannot read " + name_ + ": not one video stream"};
  const AVStream* from = in.format->streams[0];

  Muxer out;
  Check(avformat_alloc_output_context2(&out.format, nullptr, "mp4", name), cannotWrite);
  out.format->pb = out.io = OpenFileIo(fd, true);
  AVStream* to = avformat_new_stream(out.format, nullptr);
  if (!out.io || !to) throw OutputFailure{"out of memory for " + std::string(name)};
  Check(avcodec_parameters_copy(to->codecpar, from->codecpar), cannotWrite);
  to->codecpar->codec_tag = 0;
  to->time_base = from->time_base;
  to->avg_frame_rate = to->r_frame_rate = av_inv_q(frameTime_);
  AddChapters(*out.format, settings_, frameTime_);
  out.format->opaque = &fd;
  out.format->io_open = OpenAgain;
  out.format->io_close2 = CloseAgain;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "faststart", 0);
  int status = avformat_write_header(out.format, &options);
  av_dict_free(&options);
  Check(status, cannotWrite);

  AVPacket* packet = encoder_.packet;
  while ((status = av_read_frame(in.format, packet)) >= 0) {
    av_packet_rescale_ts(packet, from->time_base, to->time_base);
    packet->stream_index = 0;
    packet->pos = -1;
    status = av_write_frame(out.format, packet);
    av_packet_unref(packet);
    Check(status, cannotWrite);
  }
  if (status != AVERROR_EOF) Check(status, "cannot read " + name_);
  Check(av_write_trailer(out.format), cannotWrite);
  Check(CloseFileIo(out.io), cannotWrite);
}

}  // namespace

VideoEncoder* CreateLibavEncoder(int fd, const char* name, const char* muxer, const VideoSettings& settings) {
  return new LibavEncoder(fd, name, muxer, settings);
}
