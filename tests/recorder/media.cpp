/*
 * Inspects recorded videos and images for the tests by running ffprobe and ffmpeg and taking what
 * they print. ProbeVideo turns ffprobe's lines into a map of fields; the frame functions build a
 * filter that picks frames by number and get raw RGB bytes back through Decoded. Psnr then
 * measures how close two such byte strings are, and PngSize reads a PNG's header directly.
 */
#include "media.h"

#include <cmath>
#include <sstream>

#include "run_program.h"

namespace {

// Passthrough timing keeps ffmpeg from repeating or dropping frames to even out the gaps that
// selecting leaves.
std::string Decoded(const std::string& path, const std::string& filters, size_t frames = 1) {
  return RunProgram({"ffmpeg", "-v", "error", "-i", path, "-vf", filters, "-fps_mode", "passthrough", "-frames:v",
                     std::to_string(frames), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"})
      .out;
}

// The comma is escaped because a bare one would end the filter.
std::string Select(int index) { return "select=eq(n\\," + std::to_string(index) + ")"; }

}  // namespace

std::map<std::string, std::string> ProbeVideo(const std::string& path) {
  const std::string entries =
      "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_frames,nb_read_packets,"
      "duration,color_space,color_primaries,color_transfer,color_range:format=duration";
  ProgramResult probe = RunProgram(
      {"ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries", entries, "-of", "flat", path});
  std::map<std::string, std::string> fields;
  std::istringstream lines(probe.out);
  for (std::string line; std::getline(lines, line);) {
    // streams.stream.0.codec_name="h264" or format.duration="80.53"
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    // Drops the 17 characters of the stream prefix. The container's fields keep theirs, so
    // "format.duration" doesn't overwrite the stream's "duration".
    if (key.rfind("streams.stream.0.", 0) == 0) key = key.substr(17);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    fields[key] = value;
  }
  return fields;
}

// through420 sends the frame through yuv420p first, so it carries the same loss of colour detail
// as a video stored that way.
std::string DecodedFrame(const std::string& path, int index, bool through420) {
  return Decoded(path, Select(index) + (through420 ? ",format=yuv420p" : ""));
}

std::vector<std::string> DecodedFrames(const std::string& path, const std::vector<int>& indices, size_t frameBytes) {
  std::string select;
  // The sum is nonzero when any term matches, as in eq(n\,3)+eq(n\,7). Frames come in the video's
  // order, each once, whatever the order or repeats in `indices`.
  for (int index : indices) select += (select.empty() ? "select=eq(n\\," : "+eq(n\\,") + std::to_string(index) + ")";
  const std::string all = Decoded(path, select, indices.size());
  std::vector<std::string> frames;
  // A partial frame at the end is dropped, and a frame size of 0, which would loop forever, gives
  // no frames.
  for (size_t at = 0; frameBytes > 0 && at + frameBytes <= all.size(); at += frameBytes) {
    frames.push_back(all.substr(at, frameBytes));
  }
  return frames;
}

// Decodes with the matrix and range given in `tags`, not those the scaler would choose by itself.
std::string DecodedFrameAs(const std::string& path, int index, const ColourTags& tags) {
  return Decoded(path,
                 Select(index) + ",scale=in_color_matrix=" + tags.matrix + ":in_range=" + tags.range + ",format=rgb24");
}

std::pair<int, int> PngSize(const std::string& path) {
  std::string bytes = ReadFile(path);
  // Width and height are big-endian numbers at bytes 16 and 20, so 24 bytes are needed; anything
  // else gives 0 by 0.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto big = [&](size_t at) {
    return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
           int(uint8_t(bytes[at + 3]));
  };
  return {big(16), big(20)};
}

// Strings of different sizes or empty ones count as the worst match, 0, and equal ones as
// infinity, which avoids dividing by zero. If each byte is off by 1, the result is 10 *
// log10(65025), about 48.1 dB.
double Psnr(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    squares += d * d;
  }
  if (squares == 0) return INFINITY;
  return 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}
