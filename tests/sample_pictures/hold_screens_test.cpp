// make-pictures --to-png of each built-in picture is what the recorder shows
// during that picture's hold: its screen at 320x200, its frame at a 4:3 size.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/built_program.h"
#include "support/picture_files.h"

namespace fs = std::filesystem;

namespace {

int RunIn(const fs::path& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb8 {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const Rgb8&) const = default;
};

Rgb8 ReadPng(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Rgb8 image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    ADD_FAILURE() << path << ": " << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  image.bytes.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << png.message;
  }
  image.width = int(png.width);
  image.height = int(png.height);
  return image;
}

// The first retrace of each picture's hold, from the trace: the picture file
// is opened, the one-second wait starts once its colours are loaded, and at
// the next retrace the screen holds it finished. That retrace's frame was
// drawn partly before, line by line; the one after shows the picture whole.
std::vector<std::string> HoldRetraces(const fs::path& trace) {
  std::ifstream in(trace);
  std::vector<std::string> retraces;
  std::string line, time, kind, argument;
  enum { kSeekOpen, kSeekWait, kSeekRetrace } state = kSeekOpen;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    fields >> time >> kind >> argument;
    const std::string next = "datas" + std::to_string(retraces.size() + 1) + ".dat";
    if (state == kSeekOpen && kind == "open" && argument == next) state = kSeekWait;
    else if (state == kSeekWait && kind == "wait" && argument == "1000") state = kSeekRetrace;
    else if (state == kSeekRetrace && kind == "retrace") retraces.push_back(argument), state = kSeekOpen;
  }
  return retraces;
}

TEST(HoldScreens, ToPngEqualsTheRecordersScreenOfEachHold) {
  const ScratchFolder scratch;
  const fs::path dir = scratch.Path();
  const std::string makePictures = "'" + BuiltProgram(MAKE_PICTURES_EXE) + "'";
  const std::string recorder = "'" + BuiltProgram(RECORDER_EXE) + "'";
  ASSERT_EQ(RunIn(dir, makePictures + " ."), 0);
  ASSERT_EQ(RunIn(dir, recorder + " --seed 1 --trace trace.txt >/dev/null"), 0);
  const std::vector<std::string> retraces = HoldRetraces(dir / "trace.txt");
  ASSERT_EQ(retraces.size(), 3u);
  for (size_t n = 1; n <= 3; ++n) {
    const std::string file = "datas" + std::to_string(n) + ".dat";
    const std::string& retrace = retraces[n - 1];
    const std::string whole = std::to_string(std::stoul(retrace) + 1);
    const std::string screenFile = std::string(6 - retrace.size(), '0') + retrace + ".png";
    const std::string frame = std::string(6 - whole.size(), '0') + whole + ".png";
    fs::remove_all(dir / "screens");
    fs::remove_all(dir / "frames");
    ASSERT_EQ(RunIn(dir, recorder + " --seed 1 --screens screens --frames frames --size 640x480 --first " + retrace +
                             " --last " + whole + " >/dev/null"),
              0);
    ASSERT_EQ(RunIn(dir, makePictures + " --to-png " + file + " screen.png"), 0);
    ASSERT_EQ(RunIn(dir, makePictures + " --size 640x480 --to-png " + file + " frame.png"), 0);
    const Rgb8 screen = ReadPng(dir / "screen.png"), shownFrame = ReadPng(dir / "frame.png");
    EXPECT_EQ(screen.width * screen.height, 320 * 200) << file;
    EXPECT_EQ(shownFrame.width * shownFrame.height, 640 * 480) << file;
    EXPECT_TRUE(screen == ReadPng(dir / "screens" / screenFile)) << file << ", retrace " << retrace;
    EXPECT_TRUE(shownFrame == ReadPng(dir / "frames" / frame)) << file << ", retrace " << whole;
  }
}

}  // namespace
