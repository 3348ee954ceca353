// Video file names: the format a name asks for, and where it is written
// until the recording is complete.
#pragma once
#include <cstddef>
#include <string>

// The format of a video file name's extension: .mp4, .mkv, .webm, .apng or
// .png (animated), .gif.
struct VideoFormat {
  const char* muxer;  // FFmpeg's muxer, or "gif"
  bool chapters;       // marks the scenes
  bool takesLossless;  // --lossless makes it lossless
  bool lossless;       // lossless always
};

// The format for the name's extension, or nullptr.
const VideoFormat* VideoFormatFor(const std::string& path);

// Whether the name asks for a GIF, whose delays are whole centiseconds.
bool IsGif(const VideoFormat& format);

// What --video takes, in words.
extern const char kVideoNamesWanted[];

// "dir/show.partial-XXXXXX.mp4" for "dir/show.mp4", XXXXXX to be made
// unique: the extension stays last, so an interrupted recording is still a
// playable file of its kind. The name before ".partial" is shortened where
// the whole would be longer than `longest` bytes.
std::string PartialVideoPattern(const std::string& path, size_t longest = 255);
