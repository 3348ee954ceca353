// Video file names: the container a name asks for, and where it is written
// until the recording is complete.
#pragma once
#include <cstddef>
#include <string>

// FFmpeg's muxer for the name's extension (.mp4, .mkv), or nullptr.
const char* VideoMuxerFor(const std::string& path);

// "dir/show.partial-XXXXXX.mp4" for "dir/show.mp4", XXXXXX to be made
// unique: the extension stays last, so an interrupted recording is still a
// playable file of its kind. The name before ".partial" is shortened where
// the whole would be longer than `longest` bytes.
std::string PartialVideoPattern(const std::string& path, size_t longest = 255);
