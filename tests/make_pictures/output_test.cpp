// make-pictures' outputs: names of every kind for the pictures and for
// --to-png, the three pictures as one set, a missing folder, fewer than three
// images, and the notes on pictures that will not look as expected.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "drawings/pictures.h"
#include "picture/bmp_writer.h"
#include "support/built_program.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// prefix test.
bool StartsWithPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// A program reading a named pipe, from before anyone writes to it until
// `done` says it has all (or 10 s have passed).
class PipeReader {
 public:
  // The pipe is opened here, before the thread starts, so a program run after construction finds a
  // reader in place. O_NONBLOCK lets the open return without waiting for a writer.
  PipeReader(const fs::path& path, const std::function<bool(const std::string&)>& done)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this, done] {
          // No writer yet reads as the end: looked at again until one has written it all.
          for (int i = 0; i < 1000 && !done(bytes_); ++i) {
            char buffer[65536];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // Zero means that no writer has the pipe open, and -1 that nothing can be read at the
            // moment. Both wait 10 ms and try again, which gives the 10 s limit over 1000 turns.
            if (n > 0) bytes_.append(buffer, size_t(n));
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  // Joins the thread even when a failed assertion leaves the test early; destroying a thread that
  // is still joinable would end the whole test program.
  ~PipeReader() { Bytes(); }
  // Waits for the thread before touching bytes_, which it fills without a lock, and closes the
  // pipe only once nobody reads from it. A second call, such as the destructor's, finds the thread
  // joined and fd_ at -1 and just returns the bytes.
  const std::string& Bytes() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return bytes_;
  }

 private:
  int fd_;
  std::string bytes_;
  // Declared last because members are built in this order: the thread starts running at once and
  // uses fd_ and bytes_, which must exist by then.
  std::thread thread_;
};

// A PNG's last chunk ends with its four-letter type and a four-byte checksum, so the type starts 8
// bytes before the end. The size test also guards the subtraction: with 7 bytes, 7 - 8 would wrap
// to npos and equal the result of a failed search.
bool EndsWithIend(const std::string& bytes) { return bytes.size() > 12 && bytes.find("IEND") == bytes.size() - 8; }

TestImage Filled(RgbaPixel colour) {
  TestImage image = NewTestImage(kW, kH);
  std::fill(image.pixels.begin(), image.pixels.end(), colour);
  return image;
}

// --- the picture files' names

struct NameCase {
  const char* name;
  const char* setUp;  // shell commands in the test's folder, which holds out/
  int status;
  // Empty when the program must print nothing there.
  const char* message;  // standard error, after "make-pictures: "
  // Called after the program has ended; piped is empty for a case without a pipe.
  std::function<void(const fs::path& dir, const std::string& piped)> check;
  const char* pipe = nullptr;  // a named pipe that the test reads while the program runs
};

// GoogleTest finds this by the argument's type and prints the case's name in its reports instead
// of the struct's raw bytes. It has to stay in the struct's namespace.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class PictureNames : public testing::TestWithParam<NameCase> {};

const NameCase kPictureNames[] = {
    {"a link to a file of one's own is replaced, the file kept",
     "echo mine >mine.dat && ln -s ../mine.dat out/datas1.dat", 0, "",
     [](const fs::path& dir, const std::string&) {
       // The name must now be a regular file of full size: writing through the link would have
       // changed mine.dat instead.
       EXPECT_FALSE(fs::is_symlink(dir / "out/datas1.dat"));
       EXPECT_EQ(fs::file_size(dir / "out/datas1.dat"), kBmpFileSize);
       EXPECT_EQ(ReadText(dir / "mine.dat"), "mine\n");
     }},
    {"a link at the old fixed temporary name leads nowhere new",
     "echo mine >victim && ln -s ../victim out/.datas1.dat.tmp", 0, "",
     [](const fs::path& dir, const std::string&) {
       // Had the program written its temporary data under this name, the link would have carried
       // it into victim.
       EXPECT_EQ(ReadText(dir / "victim"), "mine\n");
       EXPECT_TRUE(fs::is_symlink(dir / "out/.datas1.dat.tmp"));
     }},
    {"a named pipe that a program reads gets the picture", "mkfifo out/datas3.dat", 0, "",
     [](const fs::path& dir, const std::string& piped) {
       // A pipe has to be written into, not replaced: renaming a new file over it would leave its
       // reader with nothing.
       EXPECT_TRUE(fs::is_fifo(dir / "out/datas3.dat"));
       EXPECT_EQ(piped.size(), kBmpFileSize);
       EXPECT_EQ(piped.rfind("BM", 0), 0u);
     },
     "out/datas3.dat"},
    {"a folder among them: the set is not written",
     "for n in 1 2 3; do echo old >out/datas$n.dat; done; rm out/datas2.dat && mkdir out/datas2.dat", 73,
     "cannot write out/datas2.dat: it is a folder\n",
     [](const fs::path& dir, const std::string&) {
       // datas1.dat comes before the folder in the set, so its old text shows that the refusal
       // came before the first replacement, not halfway through.
       EXPECT_EQ(ReadText(dir / "out/datas1.dat"), "old\n");
       EXPECT_EQ(ReadText(dir / "out/datas3.dat"), "old\n");
       EXPECT_TRUE(fs::is_directory(dir / "out/datas2.dat"));
     }},
    {"a named pipe nobody reads", "mkfifo out/datas2.dat", 73,
     "cannot write out/datas2.dat: no program reads from that named pipe\n",
     [](const fs::path& dir, const std::string&) { EXPECT_FALSE(fs::exists(dir / "out/datas1.dat")); }},
};

TEST_P(PictureNames, AreWrittenOrRefusedAsTheyAre) {
  const NameCase& c = GetParam();
  const fs::path dir = TestDir();
  fs::create_directory(dir / "out");
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && " + c.setUp).c_str()), 0);
  std::optional<PipeReader> reader;
  // Must come before the run, as the program refuses a pipe that has no reader. The reader stops
  // at the size of one BMP file, which is known beforehand.
  if (c.pipe) reader.emplace(dir / c.pipe, [](const std::string& b) { return b.size() >= kBmpFileSize; });
  const ToolResult result = RunTool({"out"}, dir);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, *c.message ? std::string("make-pictures: ") + c.message : "");
  c.check(dir, reader ? reader->Bytes() : "");
  // No temporary file may remain, after success or refusal. The one exception is the link that a
  // case itself puts there.
  for (const auto& entry : fs::directory_iterator(dir / "out")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.rfind(".datas", 0) != 0 || name == ".datas1.dat.tmp") << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureNames, testing::ValuesIn(kPictureNames));

// Two runs at once into one folder, each from its own images: the folder
// always holds one run's three pictures, never a mix.
TEST(PictureSet, TwoRunsAtOnceNeverLeaveAMix) {
  const fs::path dir = TestDir();
  WritePng(dir / "red.png", Filled({200, 0, 0, 255}));
  WritePng(dir / "blue.png", Filled({0, 0, 200, 255}));
  const std::string tool = "'" + BuiltProgram(MAKE_PICTURES_EXE) + "'";
  // The first run goes to the background and the second stays in front. The command gives 0 only
  // if both succeed: the second's status is tested by &&, and wait returns the first's. In the
  // first round out does not exist yet, so the two runs also meet while making it.
  const std::string both = "cd '" + dir.string() + "' && { " + tool +
                           " --from red.png red.png red.png out >/dev/null & " + tool +
                           " --from blue.png blue.png blue.png out >/dev/null && wait $!; }";
  for (int round = 0; round < 8; ++round) {
    ASSERT_EQ(std::system(both.c_str()), 0);
    std::string owners;
    for (const PictureFile& file : kBuiltInPictures) {
      const Picture picture = ReadPictureFile(dir / "out" / file.name);
      // The middle pixel tells whose picture it is: red is 200 in one source image and 0 in the
      // other, so 100 separates them. One letter for each file gives a string such as "rrb" for a
      // mix.
      owners += picture.palette[picture.At(kW / 2, kH / 2)].r > 100 ? 'r' : 'b';
    }
    EXPECT_TRUE(owners == "rrr" || owners == "bbb") << "round " << round << ": " << owners;
  }
}

// While another run's set is being put in place (it holds the folder's
// lock), a run writes its new files but renames none.
TEST(PictureSet, ARunWaitsForAnotherRunsSetToBeInPlace) {
  const fs::path dir = TestDir();
  ASSERT_EQ(RunTool({"out"}, dir).status, 0);
  const std::vector<uint8_t> builtIn = ReadBytes(dir / "out/datas1.dat");
  WritePng(dir / "red.png", Filled({200, 0, 0, 255}));
  // The lock belongs to this open folder, so O_CLOEXEC matters: a child that inherited the
  // descriptor would keep the lock alive after the close below, and the run would wait for a lock
  // that it holds itself.
  const int folder = ::open((dir / "out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  // The shell puts the run in the background, notes its process number and exits, so this call
  // returns while the run is still waiting for the lock.
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && { '" + BuiltProgram(MAKE_PICTURES_EXE) +
                         "' --from red.png red.png red.png out >/dev/null 2>&1 & echo $! >pid; }")
                            .c_str()),
            0);
  const pid_t run = std::stoi(ReadText(dir / "pid"));
  // The run waits for the lock: /proc/locks shows it ("->") on the folder.
  struct stat info;
  ASSERT_EQ(::stat((dir / "out").c_str(), &info), 0);
  // The inode is the last part of a colon-separated field in /proc/locks. The colon and the space
  // around it keep inode 12 from matching 112 or 123.
  const std::string inode = ":" + std::to_string(info.st_ino) + " ";
  bool waits = false;
  for (int i = 0; i < 1000 && !waits; ++i) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      waits |= line.find("->") != std::string::npos && line.find(inode) != std::string::npos;
    if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Not an ASSERT, which would return at once and skip the close that lets the run go on.
  EXPECT_TRUE(waits) << "the run did not wait for the folder";
  for (const PictureFile& file : kBuiltInPictures) {
    EXPECT_EQ(fs::file_size(dir / "out" / file.name), kBmpFileSize) << file.name;
  }
  // The run is known to be waiting by now, so the old bytes here show that it has not yet put its
  // first picture in place.
  EXPECT_EQ(ReadBytes(dir / "out/datas1.dat"), builtIn);
  ::close(folder);
  // Signal 0 sends nothing and just asks whether the process exists. The run was started by a
  // shell that has since exited, so it is not this process's child and waitpid could not be used.
  for (int i = 0; i < 1000 && ::kill(run, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (const PictureFile& file : kBuiltInPictures) {
    const Picture picture = ReadPictureFile(dir / "out" / file.name);
    EXPECT_GT(picture.palette[picture.At(kW / 2, kH / 2)].r, 100) << file.name << " is the new run's";
  }
}

// --- the folder, and fewer than three images

TEST(PictureSet, AMissingFolderIsMadeButNotItsParent) {
  const fs::path dir = TestDir();
  WritePng(dir / "red.png", Filled({200, 0, 0, 255}));
  // Tried with built-in pictures and with an image given, as both ways must make the folder. The
  // folder is the last argument, which args.back() relies on below.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"new"}, {"--from", "red.png", "new2"}}) {
    const ToolResult result = RunTool(args, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    for (const PictureFile& file : kBuiltInPictures) {
      EXPECT_EQ(fs::file_size(dir / args.back() / file.name), kBmpFileSize) << args.back() << "/" << file.name;
    }
  }
  const ToolResult nested = RunTool({"missing/new"}, dir);
  EXPECT_EQ(nested.status, 73);
  EXPECT_EQ(nested.err, "make-pictures: cannot write missing/new/datas1.dat: No such file or directory\n");
  // The refusal must not leave the parent behind as a half-made path.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(PictureSet, FewerImagesAreCompletedWithTheBuiltInPicturesOrThoseThere) {
  const fs::path dir = TestDir();
  WritePng(dir / "red.png", Filled({200, 0, 0, 255}));
  // Encoded here from the same drawings, so the comparisons below cover each whole file, header
  // and palette included.
  const std::vector<uint8_t> pinwheel = EncodeBmp(kBuiltInPictures[1].make());
  const std::vector<uint8_t> windmill = EncodeBmp(kBuiltInPictures[2].make());

  // The folder does not exist yet, so the two names without an image can only be filled with
  // built-in pictures.
  ToolResult result = RunTool({"--from", "red.png", "out"}, dir);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "out/datas2.dat"), pinwheel);
  EXPECT_EQ(ReadBytes(dir / "out/datas3.dat"), windmill);
  EXPECT_NE(result.out.find("datas1.dat from red.png: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("datas2.dat: the built-in picture, as no image was given for it\n"), std::string::npos);
  EXPECT_NE(result.out.find("datas3.dat: the built-in picture, as no image was given for it\n"), std::string::npos);

  // Pictures of one's own already there are kept.
  WriteText(dir / "out/datas3.dat", "my own");
  result = RunTool({"--from", "red.png", "red.png", "out"}, dir);
  ASSERT_EQ(result.status, 0) << result.err;
  // Six bytes of text are no picture, yet they stay: a file that is there is kept whatever it
  // holds.
  EXPECT_EQ(ReadText(dir / "out/datas3.dat"), "my own");
  // This name held the pinwheel after the first run. A second image was given for it this time, so
  // it is replaced and not kept.
  EXPECT_NE(ReadBytes(dir / "out/datas2.dat"), pinwheel);
  EXPECT_NE(result.out.find("datas2.dat from red.png: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("datas3.dat: kept as the folder held it, as no image was given for it\n"),
            std::string::npos)
      << result.out;
}

// --- --to-png's names

struct PngCase {
  const char* name;
  const char* setUp;  // shell commands in the test's folder, which holds datas1.dat
  const char* png;    // the PNG file's name
  int status;
  const char* message;
  std::function<void(const fs::path& dir, const ToolResult& result, const std::string& piped)> check;
  // The pipe's path is taken from png, so one flag is enough here.
  bool piped = false;  // the PNG's name is a named pipe that the test reads while the program runs
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

class PngNames : public testing::TestWithParam<PngCase> {};

const PngCase kPngNames[] = {
    {"standard output", ":", "/dev/stdout", 0, "",
     [](const fs::path&, const ToolResult& result, const std::string&) {
       // Checking both ends shows that no report lines are mixed into the image: text before or
       // after it would break one of the two tests.
       EXPECT_TRUE(EndsWithIend(result.out) && StartsWithPng(result.out));
     }},
    {"a link to a file elsewhere is replaced, the file kept", "echo mine >mine && ln -s mine x.png", "x.png", 0, "",
     [](const fs::path& dir, const ToolResult&, const std::string&) {
       EXPECT_FALSE(fs::is_symlink(dir / "x.png"));
       EXPECT_TRUE(StartsWithPng(ReadText(dir / "x.png")));
       EXPECT_EQ(ReadText(dir / "mine"), "mine\n");
     }},
    {"a named pipe that a program reads", "mkfifo x.png", "x.png", 0, "",
     [](const fs::path& dir, const ToolResult&, const std::string& piped) {
       EXPECT_TRUE(fs::is_fifo(dir / "x.png"));
       EXPECT_TRUE(StartsWithPng(piped) && EndsWithIend(piped));
     },
     true},
    {"/dev/null", ":", "/dev/null", 0, "",
     [](const fs::path&, const ToolResult&, const std::string&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
    {"a folder", "mkdir x.png", "x.png", 73, "cannot write x.png: it is a folder\n",
     [](const fs::path& dir, const ToolResult&, const std::string&) { EXPECT_TRUE(fs::is_empty(dir / "x.png")); }},
};

TEST_P(PngNames, AreWrittenOrRefusedAsTheyAre) {
  const PngCase& c = GetParam();
  const fs::path dir = TestDir();
  // Makes the datas1.dat that each case converts. It runs before the case's own commands, so those
  // cannot disturb it.
  ASSERT_EQ(RunTool({"."}, dir).status, 0);
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && " + c.setUp).c_str()), 0);
  std::optional<PipeReader> reader;
  // Unlike a BMP's, the PNG's length is not known beforehand, so the reader goes by the closing
  // chunk.
  if (c.piped) reader.emplace(dir / c.png, EndsWithIend);
  const ToolResult result = RunTool({"--to-png", "datas1.dat", c.png}, dir);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, *c.message ? std::string("make-pictures: ") + c.message : "");
  c.check(dir, result, reader ? reader->Bytes() : "");
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Temporary files for x.png would start with this prefix; none may remain, whether the write
    // succeeded or was refused.
    EXPECT_NE(entry.path().filename().string().rfind(".x.png", 0), 0u) << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngNames, testing::ValuesIn(kPngNames));

// --- notes

TEST(Notes, AFileThatIsNotTheShowsKindOfBmpIsShownWithANote) {
  const fs::path dir = TestDir();
  ASSERT_EQ(RunTool({"."}, dir).status, 0);
  std::vector<uint8_t> picture = ReadBytes(dir / "datas1.dat");
  // Applies one change to a copy of the good file, so each variant differs from it in a single
  // respect and the note's reason is unambiguous.
  auto variant = [&](const char* name, const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> bytes = picture;
    change(bytes);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  // Ends at byte 1000, inside the palette, which runs from 54 to 1078, so the file has no pixels
  // at all.
  variant("short.dat", [](auto& b) { b.resize(1000); });
  // The width is stored low byte first: 0x80 + 0x02 * 256 = 640.
  variant("wide.dat", [](auto& b) { b[18] = 0x80, b[19] = 0x02; });  // 640 wide
  // The header's bits a pixel, 8 in the file as made. The pixel data stays as it was.
  variant("deep.dat", [](auto& b) { b[28] = 24; });
  variant("text.dat", [](auto& b) { b[0] = 'x'; });
  struct Case {
    const char* file;
    const char* why;  // none: no note
  };
  const Case cases[] = {
      {"datas1.dat", nullptr},
      {"short.dat", "it is 1000 bytes long, not 65078"},
      {"wide.dat", "it is a BMP of 640x200"},
      {"deep.dat", "it is a BMP of 24 bits a pixel"},
      {"text.dat", "it is not a BMP file"},
  };
  for (const Case& c : cases) {
    const ToolResult result = RunTool({"--to-png", c.file, "x.png"}, dir);
    // A note is not a failure: the picture is still converted and the status stays 0.
    EXPECT_EQ(result.status, 0) << c.file << ": " << result.err;
    EXPECT_EQ(result.err, c.why ? std::string("make-pictures: note: ") + c.file +
                                      " is not a 320x200 BMP with 8 bits a pixel (" + c.why +
                                      "): shown as the show reads it, its colours from byte 54 and its pixels "
                                      "from byte 1078\n"
                                : "");
  }
}

// Colour 0 pulses: a third image whose pulsing colour hardly shows gets a note.
TEST(Notes, APulseColourThatHardlyShowsIsNoted) {
  const fs::path dir = TestDir();
  const RgbaPixel dark{20, 20, 30, 255}, bright{230, 200, 100, 255};
  TestImage little = Filled(bright), much = Filled(bright);
  // 20 * 20 = 400 of the 64000 pixels, 0.625 %, which the note rounds to 0.6%.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) little.At(x, y) = dark;  // 0.6 %
  // The top half, 32000 pixels, in the same two colours, so the area covered is the one difference
  // between the images.
  for (int y = 0; y < kH / 2; ++y)
    for (int x = 0; x < kW; ++x) much.At(x, y) = dark;
  WritePng(dir / "little.png", little);
  WritePng(dir / "much.png", much);
  // The image with the small area goes third, as the pulse scene shows the third picture.
  const ToolResult noted = RunTool({"--from", "much.png", "much.png", "little.png", "out"}, dir);
  ASSERT_EQ(noted.status, 0) << noted.err;
  EXPECT_EQ(noted.err,
            "make-pictures: note: colour 0 of little.png, which pulses red, covers only 0.6% of the "
            "picture, so the pulse scene will look unchanged: --pulse-colour RRGGBB picks a colour "
            "that covers more\n");
  // The counterpart to the run above: with half the picture in the dark colour, nothing may be
  // printed.
  const ToolResult plain = RunTool({"--from", "much.png", "much.png", "much.png", "out"}, dir);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
}

// --- printers' JPEGs

// A JPEG of inks, as Adobe's programs store them: inverted, 255 no ink.
void WriteCmykJpeg(const fs::path& path, const uint8_t inks[4][4]) {
  std::vector<uint8_t> cmyk(size_t(kW) * kH * 4);
  // Doubling and dividing gives 0 or 1 for each direction, and so the quarter's number. At x =
  // 200, y = 50: 400 / 320 = 1 and 100 / 200 = 0, so inks[1], the top right.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) std::copy_n(inks[(x * 2 / kW) + 2 * (y * 2 / kH)], 4, &cmyk[(size_t(y) * kW + x) * 4]);
  tjhandle handle = tjInitCompress();
  // Left null so that the library allocates the buffer itself, which is why tjFree has to release
  // it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // The pitch of 0 stands for rows packed without gaps. Quality 100 and full colour resolution
  // keep the compression's own error small, so that the test can compare colours closely.
  ASSERT_EQ(tjCompress2(handle, cmyk.data(), kW, 0, kH, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 100, 0), 0);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
  tjFree(jpeg);
  tjDestroy(handle);
}

TEST(PrintersJpegs, CmykInAdobesInvertedFormIsConverted) {
  const fs::path dir = TestDir();
  // Quarters of red, green, blue, and a grey of half black.
  const uint8_t inks[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  const Rgb want[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
  WriteCmykJpeg(dir / "inks.jpg", inks);
  const ToolResult result = RunTool({"--fit", "stretch", "--from", "inks.jpg", "out"}, dir);
  ASSERT_EQ(result.status, 0) << result.err;
  const Picture picture = ReadPictureFile(dir / "out/datas1.dat");
  for (int quarter = 0; quarter < 4; ++quarter) {
    // Samples the middle of each quarter, away from the borders where JPEG blurs colours together:
    // quarter 3 gives x = 80 + 160 = 240 and y = 50 + 100 = 150.
    const Rgb got = picture.palette[picture.At(kW / 4 + quarter % 2 * kW / 2, kH / 4 + quarter / 2 * kH / 2)];
    // The tolerance leaves room for the JPEG's losses and for the reduction to a palette.
    EXPECT_NEAR(got.r, want[quarter].r, 6) << "quarter " << quarter;
    EXPECT_NEAR(got.g, want[quarter].g, 6) << "quarter " << quarter;
    EXPECT_NEAR(got.b, want[quarter].b, 6) << "quarter " << quarter;
  }
}

}  // namespace
