/*
 * Encodes images as H.264 and muxes them into a file through FFmpeg's libraries. The constructor
 * opens the output, sets up and opens the encoder, and writes the header, in that order, as each
 * step reads what the one before it set. Add converts an image into the one reusable frame, and
 * Send passes it on and writes whatever packets are ready. Finish must come last, since it drains
 * the encoder and closes the file.
 */
#include "app/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <bit>
#include <cstring>

#include "app/recorder_sink.h"
#include "app/video_convert.h"

struct VideoEncoder::Libav {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  // Runs even when the encoder's constructor throws halfway, since av_ is complete by then; hence
  // the test for a null format. The output is closed before the context that points to it is
  // freed. After Finish the pointer is already null, and closing it again does nothing.
  ~Libav() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

namespace {

// One retrace in seconds: 1796 / 125875, about 14.27 ms.
constexpr AVRational kFrameTime = {kVideoRateDenominator, kVideoRateNumerator};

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
  // In little-endian memory 0x00112233 already lies as 33 22 11 00, which is B, G, R, 0, so a
  // plain copy will do.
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

}  // namespace

VideoEncoder::VideoEncoder(const std::string& path, const char* muxer, const VideoSettings& settings)
    : av_(std::make_unique<Libav>()), path_(path) {
  Libav& av = *av_;
  av_log_set_level(AV_LOG_ERROR);  // x264's statistics are not for the recorder's user
  Check(avformat_alloc_output_context2(&av.format, nullptr, muxer, path.c_str()), "cannot write " + path);
  // "file:" so that a name like "pipe:1.mp4" or "http://..." is a file too.
  Check(avio_open(&av.format->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE), "cannot create " + path);

  const char* encoderName = settings.lossless ? "libx264rgb" : "libx264";
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (!encoder) throw OutputFailure{std::string("FFmpeg has no ") + encoderName + " encoder"};
  av.codec = avcodec_alloc_context3(encoder);
  av.stream = avformat_new_stream(av.format, nullptr);
  av.frame = av_frame_alloc();
  av.packet = av_packet_alloc();
  if (!av.codec || !av.stream || !av.frame || !av.packet) throw OutputFailure{"out of memory for " + path};

  AVCodecContext& c = *av.codec;
  c.width = settings.width;
  c.height = settings.height;
  c.time_base = kFrameTime;
  c.framerate = av_inv_q(kFrameTime);
  c.sample_aspect_ratio = {1, 1};
  c.thread_count = 0;  // one per core
  c.pix_fmt = settings.lossless ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_YUV420P;
  if (!settings.lossless) {
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_SMPTE170M;  // BT.601, as RgbToYuv420 converts
  }
  // Such containers keep the codec headers once, in the file's header, instead of in the stream.
  // The flag has to be set before avcodec_open2 to take effect.
  if (av.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(c.priv_data, "preset", "veryfast", 0);
  av_opt_set(c.priv_data, settings.lossless ? "qp" : "crf", settings.lossless ? "0" : "18", 0);
  Check(avcodec_open2(&c, encoder, nullptr), std::string("cannot start the ") + encoderName + " encoder");
  Check(avcodec_parameters_from_context(av.stream->codecpar, &c), "cannot set up " + path);
  // A request only: avformat_write_header may choose another time base, which is why Send rescales
  // each packet's times.
  av.stream->time_base = kFrameTime;
  av.stream->avg_frame_rate = c.framerate;
  av.stream->r_frame_rate = c.framerate;
  Check(avformat_write_header(av.format, nullptr), "cannot write " + path);

  // av_frame_get_buffer works out the planes from these three fields, so they come first.
  av.frame->format = c.pix_fmt;
  av.frame->width = c.width;
  av.frame->height = c.height;
  Check(av_frame_get_buffer(av.frame, 0), "out of memory for " + path);
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::Add(const Image& image, int64_t index) {
  Libav& av = *av_;
  // The encoder may still hold the last frame's buffer for its lookahead. This gives the frame a
  // new buffer in that case, so that drawing the next image does not change one still queued.
  Check(av_frame_make_writable(av.frame), "out of memory for " + path_);
  if (av.frame->format == AV_PIX_FMT_YUV420P) {
    RgbToYuv420(image, av.frame->data, av.frame->linesize);
  } else {
    for (int y = 0; y < image.height; ++y) {
      // Rows are linesize bytes apart, which can be more than width * 4 because of alignment.
      uint8_t* row = av.frame->data[0] + ptrdiff_t(y) * av.frame->linesize[0];
      CopyAsBgr0(&image.pixels[size_t(y) * image.width], row, image.width);
    }
  }
  // Counted in kFrameTime units: index 70 is shown at about 0.999 s.
  av.frame->pts = index;
  Send(false);
}

void VideoEncoder::Finish() {
  Send(true);
  // The trailer needs the last packets, so it follows the flush. The close is checked too, as
  // buffered data may fail to reach the disk only then.
  Check(av_write_trailer(av_->format), "cannot finish " + path_);
  Check(avio_closep(&av_->format->pb), "cannot finish " + path_);
}

void VideoEncoder::Send(bool flush) {
  Libav& av = *av_;
  // A null frame tells the encoder to drain; it takes no more frames afterwards.
  Check(avcodec_send_frame(av.codec, flush ? nullptr : av.frame), "cannot encode a frame for " + path_);
  for (;;) {
    int status = avcodec_receive_packet(av.codec, av.packet);
    // EAGAIN means that it wants another frame before it gives a packet, EOF that draining is
    // complete. Neither is a failure.
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
    Check(status, "cannot encode a frame for " + path_);
    av.packet->duration = 1;  // every frame lasts one retrace
    av_packet_rescale_ts(av.packet, kFrameTime, av.stream->time_base);
    av.packet->stream_index = av.stream->index;
    // Takes over the packet's data and leaves the packet blank, ready for the next round.
    Check(av_interleaved_write_frame(av.format, av.packet), "cannot write " + path_);
  }
}
