// make-pictures: writes the show's three picture files into a folder, made
// from the built-in drawings or converted from images of one's own, and turns
// a picture file back into a PNG as the show shows it.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "app/common/output_failure.h"
#include "app/common/process_setup.h"
#include "convert/convert.h"
#include "convert/image_file.h"
#include "options.h"
#include "drawings/pictures.h"
#include "picture_notes.h"
#include "shown_picture.h"
#include "write_pictures.h"

namespace {

// Exit statuses from BSD sysexits.
constexpr int kExitUsage = 64;
constexpr int kExitSoftware = 70;
constexpr int kExitCantCreate = 73;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "make-pictures: %s\n", message.c_str());
  return status;
}

void Note(const std::string& message) { std::fprintf(stderr, "make-pictures: note: %s\n", message.c_str()); }

// Help and version text: 73 if it cannot all be written.
int Print(const std::string& text, bool stdoutClosed) {
  if (stdoutClosed || std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return Fail(kExitCantCreate, "cannot write to standard output");
  }
  return 0;
}

// The folder must be one, or not there yet (then it is made).
bool CheckFolder(const std::string& dir, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_directory(dir, ignored)) {
    error = dir + " is not a folder";
    return false;
  }
  return true;
}

int WriteBuiltIn(const std::string& dir) {
  std::vector<Picture> pictures;
  for (const PictureFile& file : kPictureFiles) pictures.push_back(file.make());
  try {
    WritePictureSet(dir, pictures);
  } catch (const OutputFailure& failure) {
    return Fail(kExitCantCreate, failure.message);
  }
  return 0;
}

// All images are converted before the first file is written, so that a bad
// one leaves the folder as it was.
int WriteConverted(const Options& options) {
  static constexpr Scene kScenes[] = {Scene::kStretch, Scene::kCycling, Scene::kPulse};
  std::vector<Converted> converted;
  std::vector<Picture> pictures;
  for (size_t i = 0; i < options.images.size(); ++i) {
    try {
      converted.push_back(ConvertImage(options.images[i], kScenes[i], options.convert));
    } catch (const ImageError& error) {
      return Fail(error.status, error.message);
    }
    for (const std::string& note : converted.back().notes) Note(note);
    pictures.push_back(converted.back().picture);
  }
  if (pictures.size() == 3) {
    if (std::optional<std::string> note = PulseColourNote(pictures[2], options.images[2])) Note(*note);
  }
  std::array<PictureSource, 3> sources;
  try {
    sources = WritePictureSet(options.dir, pictures);
  } catch (const OutputFailure& failure) {
    return Fail(kExitCantCreate, failure.message);
  }
  // What was made; lost, and no failure, if standard output cannot take it.
  for (size_t i = 0; i < sources.size(); ++i) {
    const char* name = kPictureFiles[i].name;
    switch (sources[i]) {
      case PictureSource::kMade:
        std::printf("%s from %s: %s\n", name, options.images[i].c_str(), converted[i].summary.c_str());
        break;
      case PictureSource::kBuiltIn: std::printf("%s: the built-in picture, as no image was given for it\n", name); break;
      case PictureSource::kKept: std::printf("%s: kept as the folder held it, as no image was given for it\n", name); break;
    }
  }
  return 0;
}

// In words, for a file that the show's loader cannot read.
std::string WhyUnreadable(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return error ? error.message() : "no such file";
  if (std::filesystem::is_directory(status)) return "it is a folder";
  if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_character_file(status)) return "not a file";
  return "access denied";
}

int WritePng(const Options& options) {
  std::error_code ignored;
  if (std::filesystem::equivalent(options.pictureFile, options.pngFile, ignored)) {
    return Fail(kExitUsage, options.pngFile + " is the picture file itself");
  }
  std::string error;
  const std::optional<ShownPicture> shown = ShowPictureFile(options.pictureFile, options.width, error);
  if (!shown) {
    return Fail(kExitNoInput, "cannot read " + options.pictureFile + ": " + WhyUnreadable(options.pictureFile) +
                                  " (the show stops with " + error + ")");
  }
  if (std::optional<std::string> note = PictureFileNote(options.pictureFile)) Note(*note);
  try {
    WriteShownPng(*shown, options.pngFile);
  } catch (const OutputFailure& failure) {
    return Fail(kExitCantCreate, failure.message);
  }
  return 0;
}

int Run(int argc, char** argv, bool stdoutClosed) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error) || !CheckFolder(options.dir, error)) return Fail(kExitUsage, error);
  if (options.help) return Print(kUsage, stdoutClosed);
  if (options.version) return Print("make-pictures " MUD_VERSION "\n", stdoutClosed);
  switch (options.mode) {
    case Options::Mode::kBuiltIn: return WriteBuiltIn(options.dir);
    case Options::Mode::kFrom: return WriteConverted(options);
    case Options::Mode::kToPng: return WritePng(options);
  }
  return kExitSoftware;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard stream would hand its number to the next file opened,
  // and what is meant for the stream would go into that file.
  const bool stdoutClosed = ReopenClosedStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, not the end
  try {
    return Run(argc, argv, stdoutClosed);
  } catch (const std::bad_alloc&) {
    return Fail(kExitSoftware, "out of memory");
  } catch (const std::exception& failure) {
    return Fail(kExitSoftware, std::string("internal error: ") + failure.what());
  } catch (...) {
    return Fail(kExitSoftware, "internal error");
  }
}
