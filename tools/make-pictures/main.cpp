// make-pictures: writes the show's three picture files into a folder, made
// from the built-in drawings or converted from images of one's own, and turns
// a picture file back into a PNG as the show shows it.

#include <filesystem>

#include "app/common/exit_status.h"
#include "app/common/output_failure.h"
#include "app/common/program.h"
#include "convert/convert.h"
#include "convert/image_file.h"
#include "drawings/pictures.h"
#include "options.h"
#include "picture_notes.h"
#include "shown_picture.h"
#include "write_pictures.h"

namespace {

void Note(const std::string& message) { Report("note: " + message); }

// A conversion's failure as the exit status: 66 for a file that cannot be
// read, 65 for one that is no image we can use.
int StatusFor(const ImageError& error) { return error.kind == kUnreadable ? kExitNoInput : kExitDataError; }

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
  for (const PictureFile& file : kBuiltInPictures) pictures.push_back(file.make());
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
      return Fail(StatusFor(error), error.message);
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
  // What was made: 73 if standard output cannot take it, as the report is lost.
  std::string report;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string name = kBuiltInPictures[i].name;
    switch (sources[i]) {
      case PictureSource::kMade:
        report += name + " from " + options.images[i] + ": " + converted[i].summary + "\n";
        break;
      case PictureSource::kBuiltIn: report += name + ": the built-in picture, as no image was given for it\n"; break;
      case PictureSource::kKept: report += name + ": kept as the folder held it, as no image was given for it\n"; break;
    }
  }
  return PrintToStandardOutput(report);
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

int Run(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error) || !CheckFolder(options.dir, error)) return Fail(kExitUsage, error);
  if (options.help) return PrintToStandardOutput(kUsage);
  if (options.version) return PrintToStandardOutput(VersionText());
  switch (options.mode) {
    case Options::Mode::kBuiltIn: return WriteBuiltIn(options.dir);
    case Options::Mode::kFrom: return WriteConverted(options);
    case Options::Mode::kToPng: return WritePng(options);
  }
  return kExitSoftware;
}

}  // namespace

int main(int argc, char** argv) { return RunProgram("make-pictures", argc, argv, Run); }
