// Screenshots take the next free name, and say why when they cannot be written.
#include "app/window/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/common/output_failure.h"

namespace fs = std::filesystem;

namespace {

// Writes a small image into a folder made anew for each test and checks the path returned, the
// folder's contents afterwards and the message of a failure. The process id in the folder's name
// keeps test programs running at the same time apart. Both tests call WriteScreenshot with a
// folder, the image and a retrace number, which appears in the file name padded to six digits.
class Screenshots : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("screenshot_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The pixel count must match the size: 8 * 6 = 48.
    frame_ = Image{8, 6, 1, std::vector<uint32_t>(48, 0x336699), {}, 0};
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  Image frame_;
};

// Whatever holds a name (a file, a link, a folder) is passed over and left as it is.
TEST_F(Screenshots, TakeTheNextFreeName) {
  std::ofstream(dir_ / "elsewhere") << "mine";
  std::ofstream(dir_ / "mudpinwheel-000042-2.png") << "mine";
  fs::create_symlink("elsewhere", dir_ / "mudpinwheel-000042-3.png");
  fs::create_directory(dir_ / "mudpinwheel-000042-4.png");
  // The plain name is still free here; the second call finds it taken, passes over -2, -3 and -4,
  // and lands on -5.
  EXPECT_EQ(WriteScreenshot(dir_.string(), frame_, 42), (dir_ / "mudpinwheel-000042.png").string());
  EXPECT_EQ(WriteScreenshot(dir_.string(), frame_, 42), (dir_ / "mudpinwheel-000042-5.png").string());
  EXPECT_EQ(fs::file_size(dir_ / "mudpinwheel-000042-5.png"), fs::file_size(dir_ / "mudpinwheel-000042.png"));
  std::ifstream kept(dir_ / "mudpinwheel-000042-2.png"), linked(dir_ / "elsewhere");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(linked), {}), "mine");
  EXPECT_TRUE(fs::is_symlink(dir_ / "mudpinwheel-000042-3.png"));
  // The four entries made above plus two screenshots; a leftover temporary file would make it
  // seven.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 6) << "no new file left behind";
}

TEST_F(Screenshots, SayWhichNameAndWhyWhenTheyCannotBeWritten) {
  const fs::path missing = dir_ / "missing";
  try {
    WriteScreenshot(missing.string(), frame_, 7);
    FAIL() << "written";
  } catch (const OutputFailure& failure) {
    EXPECT_EQ(failure.message,
              "cannot write " + (missing / "mudpinwheel-000007.png").string() + ": No such file or directory");
  }
}

}  // namespace
