// Looking into the recorder's pictures and videos with ffprobe and ffmpeg.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

// A frame of the show's videos, in seconds: one retrace (70.086 Hz).
inline constexpr double kFrameSeconds = 1796.0 / 125875.0;

// The first video stream's fields ("codec_name", "nb_frames", "nb_read_packets"
// ...) and the container's duration as "format.duration".
std::map<std::string, std::string> ProbeVideo(const std::string& path);

// Frame `index` (from 0) of a video, or a still picture, as rgb24 bytes;
// `through420`: by way of yuv420p, to leave out what chroma subsampling loses.
std::string DecodedFrame(const std::string& path, int index = 0, bool through420 = false);

// Frames `indices` (ascending) of a video as rgb24 bytes, `frameBytes` each,
// decoded in one pass; fewer when the video has fewer.
std::vector<std::string> DecodedFrames(const std::string& path, const std::vector<int>& indices, size_t frameBytes);

// A colour matrix and range as ffmpeg's scale filter names them ("bt709", "tv").
struct ColourTags {
  std::string matrix, range;
};

// Frame `index` of a video converted to rgb24 from YUV with `tags`, as a
// player honouring them does.
std::string DecodedFrameAs(const std::string& path, int index, const ColourTags& tags);

// Width and height from a PNG file's header; {0, 0} if it is not a PNG.
std::pair<int, int> PngSize(const std::string& path);

// Peak signal-to-noise ratio of two equal-sized byte images, in dB.
double Psnr(const std::string& a, const std::string& b);
