/*
 * Runs make-pictures through the shell inside a fresh directory per test, and writes and reads the
 * image files around such a run. TestDir gives the directory, the PNG, JPEG and GIF writers turn a
 * TestImage into a file, RunTool starts the program there, and the readers bring results back as
 * bytes, a Picture or RGB. The per-test directories share one folder, made at the first TestDir
 * call and removed when the process ends normally. The writers return void because the ASSERT
 * macros of GoogleTest can only leave a void function.
 */
#include "test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "support/built_program.h"

namespace fs = std::filesystem;

namespace {

// A folder of this run's own, removed when the run ends: the same test run
// at the same time from another build or checkout never touches its files.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (fs::path(::testing::TempDir()) / "make_pictures_test-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so pattern holds the path of the new
    // folder afterwards.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
  }
  ~RunFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would delete the folder when it went away, while the other object still pointed at it.
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

fs::path TestDir() {
  static const RunFolder run;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterized tests contain slashes, as in "Requests/Ranges", which would otherwise
  // turn into nested directories.
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir = run.Path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

ToolResult RunTool(const std::vector<std::string>& args, const fs::path& dir, const std::string& prefix,
                   const std::string& output) {
  // Wraps a word in single quotes for the shell. A quote inside closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  auto quote = [](const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  const fs::path out = dir / ".tool-out", err = dir / ".tool-err";
  // The prefix runs in the same shell as the tool, so a limit it sets is inherited by the tool.
  std::string command = "cd " + quote(dir.string()) + " && " + prefix + (prefix.empty() ? "" : "; ");
  command += quote(BuiltProgram(MAKE_PICTURES_EXE));
  for (const std::string& arg : args) command += " " + quote(arg);
  // `output` goes in unquoted because it is itself a redirection. The usual output file is then
  // not created, and reading it below gives an empty string.
  command += " " + (output.empty() ? ">" + quote(out.string()) : output) + " 2>" + quote(err.string());
  const int status = std::system(command.c_str());
  // A shell that did not exit normally gives -1, which no exit status can be.
  ToolResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
  // Removed so that a test listing the directory finds no capture files in it.
  fs::remove(out);
  fs::remove(err);
  return result;
}

Picture ReadPictureFile(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  auto at = [&](size_t i) -> uint8_t { return i < bytes.size() ? bytes[i] : 26; };
  Picture picture;
  // Entry i starts at byte 54 + 4 * i and holds its three channels in the reverse of the palette's
  // order.
  for (int i = 0; i < 256; ++i) picture.palette[i] = {at(56 + 4 * i), at(55 + 4 * i), at(54 + 4 * i)};
  // The pixels start right after the table, at 54 + 4 * 256 = 1078, bottom row first: y = 0 reads
  // the last row of the file.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) picture.At(x, y) = at(1078 + (kH - 1 - y) * kW + x);
  return picture;
}

TestImage NewTestImage(int width, int height) {
  return {width, height, std::vector<RgbaPixel>(size_t(width) * height, RgbaPixel{0, 0, 0, 255})};
}

void WritePng(const fs::path& path, const TestImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means rows packed without gaps, as TestImage holds them.
  ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) << png.message;
}

void WriteJpeg(const fs::path& path, const TestImage& image) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 the library allocates the output, hence tjFree. 4:4:4 sampling
  // keeps colour at full resolution, so neighbouring pixels don't share it.
  ASSERT_EQ(tjCompress2(handle, reinterpret_cast<const unsigned char*>(image.pixels.data()), image.width, 0,
                        image.height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0),
            0);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
  tjFree(jpeg);
  tjDestroy(handle);
}

void WriteGif(const fs::path& path, const std::vector<TestImage>& frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ASSERT_EQ(EGifPutScreenDesc(gif, frames[0].width, frames[0].height, 8, 0, nullptr), GIF_OK);
  for (const TestImage& frame : frames) {
    std::map<uint32_t, int> index;
    std::vector<GifColorType> colours;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> pixels;
    for (const RgbaPixel& p : frame.pixels) {
      // All transparent pixels share one key, whatever their RGB. Opaque keys use only the low 24
      // bits, so opaque black, key 0, stays a separate entry.
      const uint32_t key = p.a == 0 ? 0xFF000000u : uint32_t(p.r) << 16 | p.g << 8 | p.b;
      auto [at, added] = index.try_emplace(key, int(colours.size()));
      if (added) colours.push_back({p.r, p.g, p.b});
      if (p.a == 0) transparent = at->second;
      pixels.push_back(GifPixelType(at->second));
    }
    ASSERT_LE(colours.size(), 256u);
    // giflib makes colour maps only with a power of two entries, so the table is filled up to 256.
    colours.resize(256);
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 10, transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // A graphics control block applies to the image that follows it, so it has to be written
    // before the image descriptor.
    ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), GIF_OK);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, map), GIF_OK);
    GifFreeMapObject(map);
    for (int y = 0; y < frame.height; ++y) {
      ASSERT_EQ(EGifPutLine(gif, &pixels[size_t(y) * frame.width], frame.width), GIF_OK);
    }
  }
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

std::vector<uint8_t> ReadPngRgb(const fs::path& path, int& width, int& height) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  width = height = 0;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    ADD_FAILURE() << path << ": " << png.message;
    return rgb;
  }
  // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it as well as on
  // the size found in the header.
  png.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) ADD_FAILURE() << path << ": " << png.message;
  width = int(png.width);
  height = int(png.height);
  return rgb;
}
