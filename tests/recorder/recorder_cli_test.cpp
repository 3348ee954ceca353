// The recorder as a whole program: its options, files and statuses.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "media.h"
#include "run_program.h"
#include "support/picture_files.h"

namespace {

// Gives bare names one level deep, folders included. The set makes comparisons independent of the
// order in which the directory is read, and a missing folder throws, which fails the test.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Splitting drops the newlines, so a final newline adds no empty line at the end, and empty text
// gives an empty vector. Callers check for that before they use back().
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A new fixture, and so a new folder_, is made for each test and each parameter. The tests use
// relative names such as trace.txt and datas1.dat, so they count on that folder being the current
// one.
class RecorderCli : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteSamplePictures(); }
  ScratchFolder folder_;
};

// --- usage errors: status 64, one line on standard error, nothing written

class UsageError : public RecorderCli, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageError, ExitsWith64AndOneLine) {
  // The folder already holds the sample pictures, so "nothing written" is checked against a
  // listing taken before the run, not against an empty folder.
  const std::set<std::string> before = FilesIn(".");
  ProgramResult run = RunProgram(Recorder(GetParam()));
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // With a start position of 0, rfind looks only at the beginning of the text, so this is a prefix
  // test: 0 when it starts with the program's name, npos otherwise.
  EXPECT_EQ(run.err.rfind("mudpinwheel-record: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FilesIn("."), before);
}

// Each vector is one run with a single mistake or a clash of options. Some sit just past a limit:
// 4294967296 is one more than the highest seed, 641x400 has an odd width and 322x241 an odd
// height.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageError,
    testing::Values(std::vector<std::string>{"--nonsense"}, std::vector<std::string>{"--seed", "12x"},
                    std::vector<std::string>{"--seed", "4294967296"}, std::vector<std::string>{"--frames"},
                    std::vector<std::string>{"--trace="}, std::vector<std::string>{"--frames", "f", "--size", "641x400"},
                    std::vector<std::string>{"--frames", "f", "--size", "322x241"},
                    std::vector<std::string>{"--frames", "f", "--size", "160x120"},
                    std::vector<std::string>{"--frames", "f", "--size", "4000x3000"},
                    std::vector<std::string>{"--frames", "f", "--size", "x"},
                    std::vector<std::string>{"--video", "show.avi", "--frames", "f"},
                    std::vector<std::string>{"--video", "show"}, std::vector<std::string>{"--video", "dir.mp4/show"},
                    std::vector<std::string>{"--lossless"}, std::vector<std::string>{"--lossless=yes", "--video=a.mp4"},
                    std::vector<std::string>{"--seed=x"}, std::vector<std::string>{"-x"},
                    std::vector<std::string>{"picture.dat"}, std::vector<std::string>{"--pc", "386SX-16"},
                    std::vector<std::string>{"--pc="},
                    // A second value would silently win over the first.
                    std::vector<std::string>{"--video", "a.mp4", "--video", "b.mp4"},
                    std::vector<std::string>{"--trace=a.txt", "--trace", "b.txt"},
                    std::vector<std::string>{"--seed", "1", "--seed", "1"},
                    std::vector<std::string>{"--lossless", "--lossless", "--video", "a.mp4"},
                    // No retrace to write.
                    std::vector<std::string>{"--frames", "f", "--first", "10", "--last", "5"},
                    std::vector<std::string>{"--frames", "f", "--last", "0"},
                    // Options that act only on an output that is not there.
                    std::vector<std::string>{"--size", "320x240"}, std::vector<std::string>{"--first", "5"},
                    std::vector<std::string>{"--first", "4294967296"}, std::vector<std::string>{"--last=9"},
                    std::vector<std::string>{"--size", "320x240", "--screens", "s"}));

// The rule's messages: what was wrong, in the recorder's words.
TEST_F(RecorderCli, UsageMessagesSayWhatIsMissingOrWrong) {
  // The texts pin down the limits as well as the wording: a seed goes up to 4294967295 and is
  // decimal only, while --last starts at 1. The show's end agrees with the frame length: 5644 *
  // 1796 / 125875 is 80.529 s, or 1:20.529.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--lossless"}, "option --lossless needs --video"},
      {{"--size", "320x240"}, "option --size needs --video or --frames"},
      {{"--first", "5"}, "option --first needs --video, --frames or --screens"},
      {{"--video", "a.mp4", "--from", "1:30"}, "the range selects no frame: the show ends at retrace 5644 (1:20.529)"},
      {{"--video", "a.mp4", "--scale", "2", "--size", "640x480"}, "give --size or --scale, not both"},
      {{"--frames", "f", "--last", "0"}, "option --last needs a number from 1 to 18446744073709551615, not '0'"},
      {{"--frames", "f", "--first", "3", "--last", "2"}, "--first 3 comes after --last 2: no retrace to write"},
      {{"--seed", "0x10"}, "option --seed needs a number from 0 to 4294967295, not '0x10'"},
      {{"--frames", "f", "--frames", "g"}, "option --frames is given twice"},
  };
  for (const auto& [args, message] : cases) {
    ProgramResult run = RunProgram(Recorder(args));
    EXPECT_EQ(run.status, 64) << message;
    // Comparing the whole of standard error covers the prefix, the message and the single newline
    // at once, so an extra line fails too.
    EXPECT_EQ(run.err, "mudpinwheel-record: " + message + "\n");
  }
}

// Ranges, rates and sizes: refused before anything is written.
INSTANTIATE_TEST_SUITE_P(
    Clips, UsageError,
    testing::Values(
        // Nothing they apply to.
        std::vector<std::string>{"--first", "800"}, std::vector<std::string>{"--trace", "t.txt", "--last", "5"},
        std::vector<std::string>{"--from", "10"}, std::vector<std::string>{"--scene", "pictures"},
        std::vector<std::string>{"--fps", "30"}, std::vector<std::string>{"--frames", "f", "--fps", "30"},
        std::vector<std::string>{"--scale", "2"}, std::vector<std::string>{"--screens", "s", "--size", "640x480"},
        // Nothing in the show.
        std::vector<std::string>{"--video", "a.mp4", "--first", "99999"},
        std::vector<std::string>{"--frames", "f", "--from", "2:00"},
        std::vector<std::string>{"--video", "a.gif", "--from", "10", "--to", "5"},
        std::vector<std::string>{"--video", "a.mp4", "--duration", "0"},
        // Ranges that do not go together, or are not ranges.
        std::vector<std::string>{"--video", "a.mp4", "--to", "5", "--duration", "3"},
        std::vector<std::string>{"--video", "a.mp4", "--first", "5", "--from", "1"},
        std::vector<std::string>{"--video", "a.mp4", "--scene", "title", "--from", "1"},
        std::vector<std::string>{"--video", "a.mp4", "--scene", "nope"},
        std::vector<std::string>{"--frames", "f", "--from", "1:60"},
        std::vector<std::string>{"--frames", "f", "--to", "-1"},
        // Rates, formats and sizes.
        std::vector<std::string>{"--video", "a.gif", "--fps", "60"},
        std::vector<std::string>{"--video", "a.mp4", "--fps", "0"},
        std::vector<std::string>{"--video", "a.mp4", "--fps", "241"},
        std::vector<std::string>{"--video", "a.webm", "--lossless"},
        std::vector<std::string>{"--video", "a.gif", "--lossless"},
        std::vector<std::string>{"--video", "a.mp4", "--size", "1280x720", "--scale", "2"},
        std::vector<std::string>{"--frames", "f", "--scale", "0"},
        std::vector<std::string>{"--frames", "f", "--scale", "13"},
        std::vector<std::string>{"--video", "a.mp4", "--size", "1281x720"},
        std::vector<std::string>{"--video", "a.avi"}));

TEST_F(RecorderCli, HelpDescribesTheOptions) {
  ProgramResult run = RunProgram(Recorder({"--help"}));
  EXPECT_EQ(run.status, 0);
  // Only the presence of each name is checked, so the help's wording and layout can change without
  // touching this test.
  for (const char* option : {"--seed", "--trace", "--frames", "--screens", "--first", "--last", "--break-at", "--pc",
                             "--video", "--lossless", "--size", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST_F(RecorderCli, ShortHelpIsTheHelp) {
  ProgramResult help = RunProgram(Recorder({"--help"})), shortHelp = RunProgram(Recorder({"-h"}));
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  EXPECT_EQ(shortHelp.err, "");
}

TEST_F(RecorderCli, VersionIsTheNameAndTheBuildsVersionAndTheLicence) {
  for (const char* option : {"--version", "-V"}) {
    ProgramResult run = RunProgram(Recorder({option}));
    EXPECT_EQ(run.status, 0) << option;
    // MUD_VERSION must be a string literal, as the compiler joins it to its neighbours here.
    EXPECT_EQ(run.out, "mudpinwheel-record " MUD_VERSION "\nLicense: MIT (Expat)\n") << option;
    EXPECT_EQ(run.err, "") << option;
  }
  // The recorder's path is passed as the shell's $0, so it needs no quoting inside the script, and
  // exec makes the status the recorder's own. Every write to /dev/full fails for lack of space, so
  // even --version has to notice that its output was lost.
  ProgramResult full = RunProgram({"sh", "-c", "exec \"$0\" --version >/dev/full", Recorder({})[0]});
  EXPECT_EQ(full.status, 73);
  EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
}

TEST_F(RecorderCli, TraceGoesFromTheGraphicsModeToTextModeToTheExit) {
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--trace", "trace.txt"})).status, 0);
  std::vector<std::string> lines = Lines(ReadFile("trace.txt"));
  std::vector<std::string> modes;  // mode sets (AH = 0), repeats left out
  // A trace line starts with time, kind and AX in hex, so a leading "00" means AH = 0. Only
  // neighbouring repeats are dropped: 0013, 0013, 0003 becomes 0013, 0003, but a later return to
  // 0013 would still show up and fail.
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string time, kind, ax;
    fields >> time >> kind >> ax;
    if (kind == "int10" && ax.rfind("00", 0) == 0 && (modes.empty() || modes.back() != ax)) modes.push_back(ax);
  }
  EXPECT_EQ(modes, (std::vector<std::string>{"0013", "0003"}));
  // An assertion, since back() on an empty vector in the next line is undefined.
  ASSERT_FALSE(lines.empty());
  // Cuts off the time, which is everything up to the first space, and compares the rest.
  EXPECT_EQ(lines.back().substr(lines.back().find(' ') + 1), "exit 0");
}

// On a period PC the work takes time: the show ends later, with the same
// mode sets and its exit.
TEST_F(RecorderCli, APeriodPcLengthensTheShow) {
  // Each call overwrites trace.txt and returns its last line before the next call runs. The checks
  // inside are EXPECT because ASSERT cannot be used in a lambda that returns a value.
  auto lastLine = [](const std::vector<std::string>& pc) {
    std::vector<std::string> args = {"--seed", "1", "--trace", "trace.txt"};
    args.insert(args.end(), pc.begin(), pc.end());
    EXPECT_EQ(RunProgram(Recorder(args)).status, 0);
    const std::vector<std::string> lines = Lines(ReadFile("trace.txt"));
    return lines.empty() ? std::string() : lines.back();
  };
  const std::string instant = lastLine({}), slow = lastLine({"--pc", "386sx-16"});
  EXPECT_EQ(instant, lastLine({"--pc=instant"}));
  EXPECT_EQ(slow.substr(slow.find(' ')), " exit 0");
  // stoull stops at the space after the time, so the whole line can be passed. The times are in
  // microseconds: 5000000 is 5 s.
  EXPECT_GT(std::stoull(slow), std::stoull(instant) + 5000000) << "more than 5 s longer";
}

TEST_F(RecorderCli, TheSeedFixesThePlasma) {
  // Returns the bytes of two PNG files, retraces 100 and 102, joined together. Each call gets a
  // folder of its own, so a file from an earlier run cannot stand in for one that was not written.
  auto frames = [](const std::vector<std::string>& seed, const std::string& dir) {
    std::vector<std::string> args = {"--frames", dir, "--first", "100", "--last", "102"};
    args.insert(args.end(), seed.begin(), seed.end());
    EXPECT_EQ(RunProgram(Recorder(args)).status, 0);
    return ReadFile(dir + "/000100.png") + ReadFile(dir + "/000102.png");
  };
  std::string first = frames({"--seed", "7"}, "a");
  // Keeps the equality below from passing on two empty or nearly empty results.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(frames({"--seed=7"}, "b"), first);
  EXPECT_NE(frames({"--seed", "8"}, "c"), first);
}

// "-" is standard output, as the tools users know take it; the show's own
// output comes there too.
TEST_F(RecorderCli, TraceDashIsStandardOutput) {
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--trace", "trace.txt"})).status, 0);
  ProgramResult run = RunProgram(Recorder({"--seed", "1", "--trace", "-"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // EXPECT_TRUE on purpose: EXPECT_EQ would print both traces in full on a failure, where the size
  // is enough.
  EXPECT_TRUE(run.out == ReadFile("trace.txt")) << run.out.size() << " bytes on standard output";
  // The dash must not be taken for a file name as well.
  EXPECT_FALSE(FileExists("-"));
  ProgramResult full = RunProgram({"sh", "-c", "exec \"$0\" --seed 1 --trace - >/dev/full", Recorder({})[0]});
  EXPECT_EQ(full.status, 73);
  EXPECT_EQ(full.err, "mudpinwheel-record: cannot write the trace to standard output: No space left on device\n");
}

TEST_F(RecorderCli, MissingPictureIsTheRunTimeError) {
  // SetUp has just written this picture, so removing it here leaves it missing for this run alone.
  std::filesystem::remove("datas1.dat");
  ProgramResult run = RunProgram(Recorder({"--seed", "1"}));
  EXPECT_EQ(run.status, 2);
  // The message belongs to the show and not to the recorder: it comes on standard output, without
  // the recorder's prefix and with a DOS line end.
  EXPECT_EQ(run.out, "Runtime error 002 at 0000:0A3C.\r\n");
}

TEST_F(RecorderCli, OutputThatCannotBeCreatedIs73) {
  // A plain file where a folder is needed makes plain/out impossible to create, whichever option
  // asks for it.
  WriteFile("plain", "a file, not a folder");
  for (const char* option : {"--trace", "--frames", "--screens", "--video"}) {
    // A video name needs a known ending. Without .mp4 the run would stop with the usage status 64
    // and never reach the attempt to create the file.
    ProgramResult run =
        RunProgram(Recorder({option, std::string("plain/out") + (option == std::string("--video") ? ".mp4" : "")}));
    EXPECT_EQ(run.status, 73) << option;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// What cannot be written says why, in one line, and leaves nothing of the
// run behind: a folder it made is taken away again.
TEST_F(RecorderCli, OutputThatCannotBeMadeSaysWhyAndLeavesNothing) {
  // A named pipe exists but is no folder. It is made before the listing below, so it counts among
  // the files that should be there.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  const std::string name = ReadFile("/proc/self/comm");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // In the cases with newdir, a different output is the one that fails, so a folder already made
  // for the run has to go again. The name with a real newline must come back quoted, with a
  // backslash and an n, or the message would take two lines.
  const Case cases[] = {
      {{"--frames", "fifo"}, "cannot create the folder fifo: it exists and is not a folder"},
      {{"--screens", "/dev/null"}, "cannot create the folder /dev/null: it exists and is not a folder"},
      {{"--frames", "no/such/f"}, "cannot create the folder no/such/f: the folder it is in does not exist"},
      {{"--frames", "datas1.dat/f"}, "cannot create the folder datas1.dat/f: a name on its way is not a folder"},
      {{"--frames", "new\nfolder/f"}, "cannot create the folder $'new\\nfolder/f': the folder it is in does not exist"},
      {{"--frames", "newdir", "--trace", "/nonexistent/x"}, "cannot write /nonexistent/x: No such file or directory"},
      {{"--frames", "newdir", "--screens", "newdir2", "--video", "no/such.mp4"},
       "cannot write no/such.mp4: No such file or directory"},
      {{"--seed", "1", "--trace", "/proc/self/comm"}, "cannot write /proc/self/comm: it is a system file"},
      {{"--frames", "newdir", "--trace", "/proc/self/status"}, "cannot write /proc/self/status: it is a system file"},
  };
  const std::set<std::string> before = FilesIn(".");
  for (const Case& c : cases) {
    ProgramResult run = RunProgram(Recorder(c.args));
    EXPECT_EQ(run.status, 73) << c.message;
    EXPECT_EQ(run.err, "mudpinwheel-record: " + c.message + "\n");
    // Compared inside the loop, so that a leftover is first reported with the case that made it.
    EXPECT_EQ(FilesIn("."), before) << c.message;
  }
  EXPECT_EQ(ReadFile("/proc/self/comm"), name);
}

// A name as long as the file system allows is a video's name too: the
// partial file's name beside it is shortened to fit.
TEST_F(RecorderCli, TheLongestVideoNameIsWritten) {
  // 251 letters and the four of ".mp4" make 255 bytes, the usual limit for one name on Linux.
  // Anything added to the full name for a partial file would go past it.
  const std::string name = std::string(251, 'v') + ".mp4";
  ProgramResult run = RunProgram(Recorder({"--video", name, "--size", "320x240", "--break-at", "200"}));
  // --break-at ends the show early with status 255, but the video is still completed under its own
  // name. The exact listing below also shows that no partial file stays behind.
  EXPECT_EQ(run.status, 255) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FilesIn("."), (std::set<std::string>{"datas1.dat", "datas2.dat", "datas3.dat", name}));
}

// --- frames and screens: names, sizes and the first..last window

struct FilesCase {
  std::vector<std::string> size;  // the --size option, if any
  int graphicsWidth, graphicsHeight, textWidth, textHeight;
};

// GoogleTest finds PrintTo by the argument's type, so it must stay in the same namespace as
// FilesCase. It prints the last argument, such as 320x240; the empty case is handled first because
// back() needs an element.
void PrintTo(const FilesCase& c, std::ostream* out) { *out << (c.size.empty() ? "native" : c.size.back()); }

class FrameFiles : public RecorderCli, public testing::WithParamInterface<FilesCase> {};

TEST_P(FrameFiles, AreNamedByRetraceWithinFirstAndLast) {
  // Retrace 4644 is the last in the 256-colour mode, 4645 the first in text mode.
  std::vector<std::string> args = {"--seed", "1",       "--frames", "f",      "--screens",
                                   "s",      "--first", "4644",     "--last", "4645"};
  args.insert(args.end(), GetParam().size.begin(), GetParam().size.end());
  ASSERT_EQ(RunProgram(Recorder(args)).status, 0);
  // Both ends of the window are included, so 4644 to 4645 gives two files. There is no end.png, as
  // the window closes before the show does.
  EXPECT_EQ(FilesIn("f"), (std::set<std::string>{"004644.png", "004645.png"}));
  // Screens follow the mode, a picture in graphics and a .txt in text mode, while frames are PNG
  // files in both.
  EXPECT_EQ(FilesIn("s"), (std::set<std::string>{"004644.png", "004645.txt"}));
  const FilesCase& c = GetParam();
  EXPECT_EQ(PngSize("f/004644.png"), std::make_pair(c.graphicsWidth, c.graphicsHeight));
  EXPECT_EQ(PngSize("f/004645.png"), std::make_pair(c.textWidth, c.textHeight));
  // A screen keeps the mode's own 320x200 whatever --size or --scale says.
  EXPECT_EQ(PngSize("s/004644.png"), std::make_pair(320, 200));
}

// With no size the two modes differ: 320x200 is doubled to 640x400, and text is 720x400. A chosen
// size holds for both, and --scale counts in steps of 320x240, so 2 means 640x480.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameFiles,
                         testing::Values(FilesCase{{}, 640, 400, 720, 400},
                                         FilesCase{{"--size", "320x240"}, 320, 240, 320, 240},
                                         FilesCase{{"--size=800x600"}, 800, 600, 800, 600},
                                         FilesCase{{"--size", "1280x720"}, 1280, 720, 1280, 720},
                                         FilesCase{{"--scale", "2"}, 640, 480, 640, 480}));

// A wide size puts black bars beside the picture.
TEST_F(RecorderCli, AWideSizeHasPillarBars) {
  // At a height of 240 a 4:3 picture is 320 wide. That leaves (640 - 320) / 2 = 160 columns on
  // each side, so the picture fills columns 160 to 479.
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--frames", "f", "--size", "640x240", "--first", "1000", "--last",
                                 "1000"}))
                .status,
            0);
  const std::string rgb = DecodedFrame("f/001000.png");
  // The sums below index the bytes directly, so a failed or short decode has to stop the test
  // here.
  ASSERT_EQ(rgb.size(), 640u * 240 * 3);
  // Adds up the colour bytes of columns x0 to x1 - 1 over the full height; the sum is 0 only if
  // all of them are black. The cast to uint8_t matters, since plain char may be signed and bright
  // values could then count as negative.
  auto bright = [&](int x0, int x1) {
    long sum = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = x0; x < x1; ++x) {
        for (int c = 0; c < 3; ++c) sum += uint8_t(rgb[(size_t(y) * 640 + x) * 3 + c]);
      }
    }
    return sum;
  };
  EXPECT_EQ(bright(0, 160), 0) << "left bar";
  EXPECT_EQ(bright(480, 640), 0) << "right bar";
  EXPECT_GT(bright(160, 480), 0) << "the picture";
}

// --- the range applies to every output; DIR/end.png only at the show's end

struct RangeFilesCase {
  std::vector<std::string> range;
  std::set<std::string> frames;  // besides end.png
  bool end;
};

void PrintTo(const RangeFilesCase& c, std::ostream* out) {
  for (const std::string& a : c.range) *out << a << " ";
}

class RangeFiles : public RecorderCli, public testing::WithParamInterface<RangeFilesCase> {};

TEST_P(RangeFiles, AreTheClipsFramesAndTheEndOnlyAtTheEnd) {
  const RangeFilesCase& c = GetParam();
  std::vector<std::string> args = {"--seed", "1", "--frames", "f", "--screens", "s"};
  args.insert(args.end(), c.range.begin(), c.range.end());
  ProgramResult run = RunProgram(Recorder(args));
  ASSERT_EQ(run.status, 0) << run.err;
  std::set<std::string> frames = c.frames, screens;
  // The numbers are padded to six digits, so comparing text orders them by retrace. "004644.png"
  // sorts before "004645" and becomes .png; "004645.png" is longer than "004645", sorts after it
  // and becomes .txt.
  for (const std::string& name : c.frames) screens.insert(name.substr(0, 6) + (name < "004645" ? ".png" : ".txt"));
  // The show ends in text mode, so its last screen is end.txt, while the last frame is still a
  // PNG.
  if (c.end) {
    frames.insert("end.png");
    screens.insert("end.txt");
  }
  EXPECT_EQ(FilesIn("f"), frames);
  EXPECT_EQ(FilesIn("s"), screens);
}

// Retrace r is on screen from r - 1 to r frame lengths. So 64.5 s / 0.014268 = 4520.6 falls in
// retrace 4521, and 64.52 s gives 4521.97, in 4522. A --to of 80.52 s reaches retrace 5644 but
// stops short of the end at 80.529 s, so no end files are written.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeFiles,
    testing::Values(RangeFilesCase{{"--first", "5643"}, {"005643.png", "005644.png"}, true},
                    RangeFilesCase{{"--first", "5642", "--last", "5644"}, {"005642.png", "005643.png", "005644.png"}, true},
                    RangeFilesCase{{"--first", "5642", "--last", "5643"}, {"005642.png", "005643.png"}, false},
                    // 1:20.5 is in retrace 5642's frame; the show ends at 1:20.529.
                    RangeFilesCase{{"--from", "1:20.5"}, {"005642.png", "005643.png", "005644.png"}, true},
                    RangeFilesCase{{"--from", "80.5", "--to", "80.52"}, {"005642.png", "005643.png", "005644.png"}, false},
                    RangeFilesCase{{"--scene", "end-screen", "--duration", "0.02"}, {"004645.png", "004646.png"}, false},
                    RangeFilesCase{{"--from=1:04.5", "--duration=0.02"}, {"004521.png", "004522.png"}, false}));

// --- stop signals

// The program's start with every signal as the test asks, whatever the test
// itself inherited.
std::vector<std::string> RecorderWithSignals(const std::string& ignored, std::vector<std::string> arguments) {
  // The order counts: all signals go back to their defaults first, then one is ignored. Ignored
  // signals stay ignored across exec, and env replaces itself with the recorder, so the process id
  // stays the same.
  std::vector<std::string> argv = {"env", "--default-signal"};
  if (!ignored.empty()) argv.push_back("--ignore-signal=" + ignored);
  std::vector<std::string> recorder = Recorder(std::move(arguments));
  argv.insert(argv.end(), recorder.begin(), recorder.end());
  return argv;
}

// The signals a process ignores or catches, from /proc/PID/status ("SigIgn", "SigCgt").
uint64_t SignalMask(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a longer field name from matching. The value is hexadecimal without a
    // prefix, hence base 16, and stoull skips the tab before it.
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  }
  ADD_FAILURE() << "no " << field << " for process " << pid;
  return 0;
}

// Signal n is bit n - 1 in these masks. SIGTERM is 15, so a mask of 4000 in hex, shifted right by
// 14, gives 1.
bool Has(uint64_t mask, int signal) { return (mask >> (signal - 1)) & 1; }

// A terminal nobody types into, as datas1.dat: the show waits on it for as
// long as the test needs.
class BlockingPicture {
 public:
  BlockingPicture() {
    char name[256];
    if (openpty(&controller_, &terminal_, name, nullptr, nullptr) != 0) throw std::runtime_error("no terminal");
    // create_symlink fails if the name exists, so the sample picture has to go first. The link
    // leads to the terminal's device, where a read waits until something is typed.
    std::filesystem::remove("datas1.dat");
    std::filesystem::create_symlink(name, "datas1.dat");
  }
  // Both ends stay open until here. Closing the controlling end earlier would hang up the terminal
  // and end the wait, so the object must outlive the runs that read from it.
  ~BlockingPicture() {
    close(terminal_);
    close(controller_);
  }

 private:
  int controller_ = -1, terminal_ = -1;
};

// nohup's SIGHUP, and SIGINT in a script's background job, are ignored from
// the start: they stay so, and the other stop signals still stop the run.
TEST_F(RecorderCli, SignalsIgnoredAtTheStartStayIgnored) {
  BlockingPicture picture;
  for (int ignored : {SIGHUP, SIGINT}) {
    // The trace's appearance is the sign that the recorder is ready, so the one from the previous
    // round must not be there.
    std::filesystem::remove("trace.txt");
    pid_t pid =
        StartProgram(RecorderWithSignals(std::to_string(ignored), {"--seed", "1", "--trace", "trace.txt"}), "err.txt");
    // The trace is made after the handlers are in place.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits in steps of 10 ms and gives up after 20 s, so a recorder that never gets this far
    // fails the test instead of hanging it.
    while (!FileExists("trace.txt") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(FileExists("trace.txt"));
    const uint64_t ignores = SignalMask(pid, "SigIgn"), catches = SignalMask(pid, "SigCgt");
    EXPECT_TRUE(Has(ignores, ignored)) << strsignal(ignored);
    EXPECT_FALSE(Has(catches, ignored)) << strsignal(ignored);
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
      if (stop == ignored) continue;
      EXPECT_TRUE(Has(catches, stop)) << strsignal(stop) << " with " << strsignal(ignored);
    }
    // The ignored signal goes first. If the recorder acted on it, the status would be 129 or 130
    // and not SIGTERM's 128 + 15 = 143.
    kill(pid, ignored);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitProgram(pid), 143) << strsignal(ignored);
    EXPECT_EQ(ReadFile("err.txt"), "mudpinwheel-record: stopped by Terminated\n") << strsignal(ignored);
  }
}

// A stop signal at any moment of a video run's start ends it with that
// signal's status and one line; a partial video is left only when that line
// says so, and never empty.
TEST_F(RecorderCli, AStopAtTheStartOfAVideoLeavesNoEmptyPartialFile) {
  auto partials = [] {
    std::vector<std::string> names;
    for (const std::string& name : FilesIn(".")) {
      if (name.find(".partial-") != std::string::npos) names.push_back(name);
    }
    return names;
  };
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The delays lie closer together near zero, where the start-up steps follow each other
    // quickly. With three signals this makes 30 runs.
    for (int delayMs : {0, 1, 3, 6, 10, 20, 35, 50, 70, 100}) {
      const std::string what = std::string(strsignal(signal)) + " after " + std::to_string(delayMs) + " ms";
      pid_t pid =
          StartProgram(RecorderWithSignals("", {"--seed", "1", "--video", "v.mp4", "--size", "320x240"}), "err.txt");
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(pid, signal);
      EXPECT_EQ(WaitProgram(pid), 128 + signal) << what;
      const std::string err = ReadFile("err.txt");
      const std::vector<std::string> left = partials();
      EXPECT_FALSE(FileExists("v.mp4")) << what;
      // Silence is allowed: a signal that comes before the handlers are in place ends the process
      // by its default action, with the same status but no message.
      if (!err.empty()) {
        const std::string stopped = std::string("mudpinwheel-record: stopped by ") + strsignal(signal);
        EXPECT_EQ(err.rfind(stopped, 0), 0u) << what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
      }
      // A leftover must be named in the message and hold some data. It is removed afterwards, so
      // that the next round finds only its own.
      for (const std::string& name : left) {
        EXPECT_NE(err.find("is kept in " + name), std::string::npos) << what << ": " << name << " left, " << err;
        EXPECT_GT(std::filesystem::file_size(name), 0u) << what << ": " << name;
        std::filesystem::remove(name);
      }
    }
  }
}

}  // namespace
