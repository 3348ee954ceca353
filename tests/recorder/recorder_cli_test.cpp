// The recorder as a whole program: its options, files and statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "media.h"
#include "run_program.h"
#include "support/picture_files.h"

namespace {

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RecorderCli : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteSamplePictures(); }
  ScratchFolder folder_;
};

// --- usage errors: status 64, one line on standard error, nothing written

class UsageError : public RecorderCli, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageError, ExitsWith64AndOneLine) {
  const std::set<std::string> before = FilesIn(".");
  ProgramResult run = RunProgram(Recorder(GetParam()));
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("mudpinwheel-record: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FilesIn("."), before);
}

INSTANTIATE_TEST_SUITE_P(
    Options, UsageError,
    testing::Values(std::vector<std::string>{"--nonsense"}, std::vector<std::string>{"--seed", "12x"},
                    std::vector<std::string>{"--seed", "4294967296"}, std::vector<std::string>{"--frames"},
                    std::vector<std::string>{"--trace="}, std::vector<std::string>{"--size", "640x400"},
                    std::vector<std::string>{"--size", "322x241"}, std::vector<std::string>{"--size", "160x120"},
                    std::vector<std::string>{"--size", "4000x3000"}, std::vector<std::string>{"--size", "x"},
                    std::vector<std::string>{"--video", "show.avi", "--frames", "f"},
                    std::vector<std::string>{"--video", "show"}, std::vector<std::string>{"--video", "dir.mp4/show"},
                    std::vector<std::string>{"--lossless"}));

TEST_F(RecorderCli, HelpDescribesTheOptions) {
  ProgramResult run = RunProgram(Recorder({"--help"}));
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--seed", "--trace", "--frames", "--screens", "--first", "--last", "--break-at",
                             "--video", "--lossless", "--size", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST_F(RecorderCli, VersionIsTheNameAndTheBuildsVersion) {
  ProgramResult run = RunProgram(Recorder({"--version"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "mudpinwheel-record " MUD_VERSION "\n");
  EXPECT_EQ(run.err, "");
  ProgramResult full = RunProgram({"sh", "-c", "exec \"$0\" --version >/dev/full", Recorder({})[0]});
  EXPECT_EQ(full.status, 73);
  EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
}

TEST_F(RecorderCli, TraceGoesFromTheGraphicsModeToTextModeToTheExit) {
  ASSERT_EQ(RunProgram(Recorder({"--seed", "1", "--trace", "trace.txt"})).status, 0);
  std::vector<std::string> lines = Lines(ReadFile("trace.txt"));
  std::vector<std::string> modes;  // mode sets (AH = 0), repeats left out
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string time, kind, ax;
    fields >> time >> kind >> ax;
    if (kind == "int10" && ax.rfind("00", 0) == 0 && (modes.empty() || modes.back() != ax)) modes.push_back(ax);
  }
  EXPECT_EQ(modes, (std::vector<std::string>{"0013", "0003"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(lines.back().find(' ') + 1), "exit 0");
}

TEST_F(RecorderCli, TheSeedFixesThePlasma) {
  auto frames = [](const std::string& seed, const std::string& dir) {
    EXPECT_EQ(RunProgram(Recorder({"--seed", seed, "--frames", dir, "--first", "100", "--last", "102"})).status, 0);
    return ReadFile(dir + "/000100.png") + ReadFile(dir + "/000102.png");
  };
  std::string first = frames("7", "a");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(frames("7", "b"), first);
  EXPECT_NE(frames("8", "c"), first);
}

TEST_F(RecorderCli, MissingPictureIsTheRunTimeError) {
  std::filesystem::remove("datas1.dat");
  ProgramResult run = RunProgram(Recorder({"--seed", "1"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "Runtime error 002 at 0000:0A3C.\r\n");
}

TEST_F(RecorderCli, OutputThatCannotBeCreatedIs73) {
  WriteFile("plain", "a file, not a folder");
  for (const char* option : {"--trace", "--frames", "--screens", "--video"}) {
    ProgramResult run = RunProgram(Recorder({option, std::string("plain/out") + (option == std::string("--video") ? ".mp4" : "")}));
    EXPECT_EQ(run.status, 73) << option;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// --- frames and screens: names, sizes and the first..last window

struct FilesCase {
  std::vector<std::string> size;  // the --size option, if any
  int graphicsWidth, graphicsHeight, textWidth, textHeight;
};

void PrintTo(const FilesCase& c, std::ostream* out) { *out << (c.size.empty() ? "native" : c.size.back()); }

class FrameFiles : public RecorderCli, public testing::WithParamInterface<FilesCase> {};

TEST_P(FrameFiles, AreNamedByRetraceWithinFirstAndLast) {
  // Retrace 4644 is the last in the 256-colour mode, 4645 the first in text mode.
  std::vector<std::string> args = {"--seed", "1", "--frames", "f", "--screens", "s", "--first", "4644", "--last", "4645"};
  args.insert(args.end(), GetParam().size.begin(), GetParam().size.end());
  ASSERT_EQ(RunProgram(Recorder(args)).status, 0);
  EXPECT_EQ(FilesIn("f"), (std::set<std::string>{"004644.png", "004645.png", "end.png"}));
  EXPECT_EQ(FilesIn("s"), (std::set<std::string>{"004644.png", "004645.txt", "end.txt"}));
  const FilesCase& c = GetParam();
  EXPECT_EQ(PngSize("f/004644.png"), std::make_pair(c.graphicsWidth, c.graphicsHeight));
  EXPECT_EQ(PngSize("f/004645.png"), std::make_pair(c.textWidth, c.textHeight));
  EXPECT_EQ(PngSize("f/end.png"), std::make_pair(c.textWidth, c.textHeight));
  EXPECT_EQ(PngSize("s/004644.png"), std::make_pair(320, 200));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameFiles,
                         testing::Values(FilesCase{{}, 640, 400, 720, 400},
                                         FilesCase{{"--size", "320x240"}, 320, 240, 320, 240},
                                         FilesCase{{"--size=800x600"}, 800, 600, 800, 600}));

}  // namespace
