/*
 * Writes the set of pictures under a folder lock, and a shown picture as a PNG. For the set, the
 * folder is made and locked first, then each picture is encoded into an OutputFile of its own, and
 * PlaceTogether gets them all in one call. The folder is marked as kept only after that, so an
 * exception on the way lets its destructor try to remove a folder made here.
 */
#include "write_pictures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "app/common/output_failure.h"
#include "app/common/output_files.h"
#include "app/common/png_writer.h"
#include "drawings/pictures.h"
#include "picture/bmp_writer.h"

namespace {

// The folder, made if missing and removed again if nothing ends up in it,
// and locked against other runs while its set is written.
class PictureFolder {
 public:
  explicit PictureFolder(const std::string& dir) : dir_(dir) {
    made_ = ::mkdir(dir.c_str(), 0777) == 0;
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) Fail(std::strerror(errno));
    // A signal can interrupt the wait for the lock with EINTR, which only calls for another try.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) Fail(std::strerror(errno));
    }
  }
  ~PictureFolder() {
    if (fd_ >= 0) ::close(fd_);  // and the lock with it
    // rmdir removes only an empty folder, so one that has received files stays.
    if (made_ && !kept_) ::rmdir(dir_.c_str());
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  std::string Path(const char* name) const { return dir_ + "/" + name; }
  bool Holds(const char* name) const {
    struct stat info;
    // A symbolic link counts as held by itself, even if it points nowhere.
    return ::fstatat(fd_, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
  }
  void Keep() { kept_ = true; }

 private:
  // Named after the first file, which is what could not be written.
  [[noreturn]] void Fail(const std::string& why) {
    // A constructor that throws gets no destructor call, so the descriptor and a new folder are
    // cleaned up here.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (made_) ::rmdir(dir_.c_str());
    made_ = false;
    throw OutputFailure{"cannot write " + Path(kBuiltInPictures[0].name) + ": " + why};
  }

  std::string dir_;
  int fd_ = -1;
  bool made_ = false, kept_ = false;
};

}  // namespace

std::array<PictureSource, 3> WritePictureSet(const std::string& dir, const std::vector<Picture>& made) {
  PictureFolder folder(dir);
  std::array<PictureSource, 3> sources;
  // Declared after the folder and so destroyed before it, while the lock is still held.
  std::vector<std::unique_ptr<OutputFile>> files;
  for (size_t i = 0; i < kBuiltInPictures.size(); ++i) {
    const PictureFile& file = kBuiltInPictures[i];
    // With one picture in made, file 0 is kMade, and files 1 and 2 are each kKept or kBuiltIn.
    sources[i] = i < made.size()           ? PictureSource::kMade
                 : folder.Holds(file.name) ? PictureSource::kKept
                                           : PictureSource::kBuiltIn;
    if (sources[i] == PictureSource::kKept) continue;
    files.push_back(std::make_unique<OutputFile>(folder.Path(file.name)));
    files.back()->Write(EncodeBmp(i < made.size() ? made[i] : file.make()));
  }
  std::vector<OutputFile*> set;
  for (const auto& file : files) set.push_back(file.get());
  PlaceTogether(set);
  folder.Keep();
  return sources;
}

void WriteShownPng(const ShownPicture& shown, const std::string& pngFile) {
  std::vector<uint8_t> png;
  if (shown.width) {
    png = EncodePngRgb(Image{shown.width, shown.height, 1, shown.frame, {}, 0});
  } else {
    PngColours colours;
    for (int i = 0; i < 256; ++i)
      colours[i] = {shown.screen.palette[i].r, shown.screen.palette[i].g, shown.screen.palette[i].b};
    png = EncodePngIndexed(Picture::kWidth, Picture::kHeight, shown.screen.pixels.data(), colours);
  }
  WriteOutputFile(pngFile, png);
}
