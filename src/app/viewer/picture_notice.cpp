/*
 * Words the notice from the measured timeline and a look at the picture files on disk, naming the
 * first unreadable one, or the time the show stops when all can be read.
 */
#include "app/viewer/picture_notice.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/common/exit_status.h"
#include "app/common/picture_files.h"
#include "app/viewer/show_clock.h"

namespace {

std::string CurrentFolder() {
  char path[4096];
  return ::getcwd(path, sizeof path) ? path : ".";
}

bool Readable(const char* name) {
  struct stat info;
  return ::stat(name, &info) == 0 && S_ISREG(info.st_mode) && ::access(name, R_OK) == 0;
}

}  // namespace

std::string MissingPictureNotice(const ShowTimeline& timeline, const std::string& folder, const std::string& help) {
  if (!timeline.complete || timeline.status <= 0 || timeline.status >= kExitQuit) return "";
  const std::string advice = help.empty() ? "" : " (" + help + ")";
  const std::string where = folder.empty() ? CurrentFolder() : folder;
  for (const char* name : kPictureFiles) {
    // The names are looked up relative to the current folder; `folder` only goes into the text and
    // does not change where is looked.
    if (!Readable(name)) return std::string("cannot read the picture ") + name + " in " + where + advice;
  }
  return "a picture in " + where + " cannot be read: the show stops at " + ClockText(timeline.lastRetrace) + advice;
}
