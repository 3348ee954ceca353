// make-pictures: writes the show's three picture files into a folder, made
// from the built-in drawings or converted from images of one's own, and turns
// a picture file back into a PNG as the show shows it.

#include <filesystem>

#include "app/common/exit_status.h"
#include "app/common/program.h"
#include "atomic_write.h"
#include "picture/bmp_writer.h"
#include "convert/convert.h"
#include "convert/image_file.h"
#include "options.h"
#include "drawings/pictures.h"
#include "png_encode.h"
#include "shown_picture.h"

namespace {

void Note(const std::string& message) { Report("note: " + message); }

// A conversion's failure as the exit status: 66 for a file that cannot be
// read, 65 for one that is no image we can use.
int StatusFor(const ImageError& error) {
  return error.kind == kUnreadable ? kExitNoInput : kExitDataError;
}

// The folder must be one, or not there yet (then writing into it fails, 73).
bool CheckFolder(const std::string& dir, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_directory(dir, ignored)) {
    error = dir + " is not a folder";
    return false;
  }
  return true;
}

int WritePicture(const std::filesystem::path& path, const Picture& picture) {
  if (std::error_code error = WriteFileAtomically(path, EncodeBmp(picture))) {
    return Fail(kExitCantCreate, "cannot write " + path.string() + ": " + error.message());
  }
  return 0;
}

int WriteBuiltIn(const std::string& dir) {
  for (const PictureFile& file : kPictureFiles) {
    if (int status = WritePicture(std::filesystem::path(dir) / file.name, file.make())) return status;
  }
  return 0;
}

// All images are converted before the first file is written, so that a bad
// one leaves the folder as it was.
int WriteConverted(const Options& options) {
  static constexpr Scene kScenes[] = {Scene::kStretch, Scene::kCycling, Scene::kPulse};
  std::vector<Converted> pictures;
  for (size_t i = 0; i < options.images.size(); ++i) {
    try {
      pictures.push_back(ConvertImage(options.images[i], kScenes[i], options.convert));
    } catch (const ImageError& error) {
      return Fail(StatusFor(error), error.message);
    }
    for (const std::string& note : pictures.back().notes) Note(note);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (int status = WritePicture(std::filesystem::path(options.dir) / kPictureFiles[i].name, pictures[i].picture)) {
      return status;
    }
  }
  // What was made: 73 if standard output cannot take it, as the report is lost.
  std::string report;
  for (size_t i = 0; i < pictures.size(); ++i) {
    report += std::string(kPictureFiles[i].name) + " from " + options.images[i] + ": " + pictures[i].summary + "\n";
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
  const std::vector<uint8_t> png = options.width ? EncodePngRgb(shown->width, shown->height, shown->frame)
                                                 : EncodePngIndexed(shown->screen);
  if (std::error_code failure = WriteFileAtomically(options.pngFile, png)) {
    return Fail(kExitCantCreate, "cannot write " + options.pngFile + ": " + failure.message());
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
