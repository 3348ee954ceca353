// make-pictures' command line: help, version, bad input, and --to-png of
// picture files of any length.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif

namespace fs = std::filesystem;

namespace {

// True when the first newline is also the last character, so neither a second line nor an
// unfinished one passes. The check for empty text is needed: size() - 1 would wrap round to npos,
// which is also what find returns there, and "" would count as a line.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// Opening the stream truncates a file that is already there, so a test can write the same name
// again with fewer bytes.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(CommandLine, HelpAndVersion) {
  const fs::path dir = TestDir();
  const ToolResult help = RunTool({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--from", "--fit", "cover", "contain", "stretch", "--dither", "--pulse-colour",
                             "--no-upscale", "--to-png", "--size", "--help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ToolResult shortHelp = RunTool({"-h"}, dir);
  EXPECT_EQ(shortHelp.status, 0);
  // Both spellings must give the same text, so the options looked for above need no second search.
  EXPECT_EQ(shortHelp.out, help.out);
  for (const char* option : {"--version", "-V"}) {
    const ToolResult version = RunTool({option}, dir);
    EXPECT_EQ(version.status, 0) << option;
    EXPECT_EQ(version.out, "make-pictures " MUD_VERSION "\nLicense: MIT (Expat)\n") << option;
  }
  // Standard output full or closed: the text is lost, and the status says so.
  const std::pair<const char*, const char*> outputs[] = {{">/dev/full", "No space left on device"},
                                                         {">&-", "it is closed"}};
  // Writes to /dev/full fail with "No space left on device", and >&- starts the tool with standard
  // output closed. The two failures have different reasons in the message but share status 73.
  for (const auto& [output, why] : outputs) {
    for (const char* option : {"--help", "--version"}) {
      const ToolResult lost = RunTool({option}, dir, "", output);
      EXPECT_EQ(lost.status, 73) << option << " " << output;
      EXPECT_EQ(lost.err, std::string("make-pictures: cannot write to standard output: ") + why + "\n");
    }
  }
}

// An option's value after "=" or as the next argument is the same; "--"
// makes a name that looks like an option a folder.
TEST(CommandLine, ValuesComeEitherWayAndDoubleDashEndsTheOptions) {
  const fs::path dir = TestDir();
  WritePng(dir / "image.png", NewTestImage(400, 300));
  // The folders exist before the runs. The one named --odd would be taken for an option if it were
  // given without the "--" before it.
  for (const char* folder : {"a", "b", "--odd"}) fs::create_directory(dir / folder);
  ASSERT_EQ(RunTool({"--fit", "contain", "--dither", "0.5", "--from", "image.png", "a"}, dir).status, 0);
  const ToolResult inlined = RunTool({"--fit=contain", "--dither=0.5", "--from", "image.png", "b"}, dir);
  ASSERT_EQ(inlined.status, 0) << inlined.err;
  // Both runs take the same image and settings, so the files may differ only if the two ways of
  // giving a value are read differently.
  EXPECT_EQ(ReadBytes(dir / "b" / "datas1.dat"), ReadBytes(dir / "a" / "datas1.dat"));
  const ToolResult dashed = RunTool({"--", "--odd"}, dir);
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  EXPECT_TRUE(fs::exists(dir / "--odd" / "datas3.dat"));
}

// The report of what was made is the point of the run: lost, it is a failure.
TEST(CommandLine, AReportThatCannotBeWrittenIs73) {
  const fs::path dir = TestDir();
  // The image already has the screen's size and the folder exists, so the full output device is
  // what makes this run fail.
  WritePng(dir / "image.png", NewTestImage(kW, kH));
  fs::create_directory(dir / "out");
  const ToolResult full = RunTool({"--from", "image.png", "out"}, dir, "", ">/dev/full");
  EXPECT_EQ(full.status, 73);
  EXPECT_EQ(full.err, "make-pictures: cannot write to standard output: No space left on device\n");
}

// Each bad input: one line on standard error, nothing on standard output,
// and nothing written.
TEST(CommandLine, BadInputIsOneLineAndAStatus) {
  const fs::path dir = TestDir();
  // The folder out must stay empty through the whole table: each case checks it, so a file left by
  // one case would fail the later ones too.
  fs::create_directory(dir / "out");
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "plain") << "not a folder";
  std::ofstream(dir / "text.txt") << "not an image\n";
  TestImage image = NewTestImage(kW, kH);
  WritePng(dir / "good.png", image);
  WriteJpeg(dir / "good.jpg", image);
  WriteGif(dir / "good.gif", {image});
  for (const char* name : {"good.png", "good.jpg", "good.gif"}) {
    std::vector<uint8_t> bytes = ReadBytes(dir / name);
    // The first half keeps the signature, so the tool still recognises the format and has to fail
    // while decoding. That is why the expected messages name PNG, JPEG or GIF, unlike the one for
    // text.txt.
    bytes.resize(bytes.size() / 2);
    WriteBytes(dir / ("half-" + std::string(name)), bytes);
  }
  WritePng(dir / "small.png", NewTestImage(100, 80));
  // A GIF whose screen is 8000 x 8000 pixels: 256 MB to hold, and then no frame.
  WriteBytes(dir / "huge.gif", {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x1f, 0x40, 0x1f, 0, 0, 0, ';'});
  // Without --from the tool fills the folder with pictures of its own. The --to-png rows need this
  // datas1.dat, so that they fail for the reason they name and not for a missing input.
  ASSERT_EQ(RunTool({"folder"}, dir).status, 0);
  const std::string picture = "folder/datas1.dat";

  // The message is the start of the expected line after "make-pictures: " and may stop early. The
  // prefix goes to RunTool with the arguments; only the row with a memory limit sets it.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
    std::string prefix = "";
  };
  // The statuses follow sysexits.h: 64 for a wrong command line, 65 for an image that cannot be
  // used, 66 for an input that cannot be read, 70 for running out of memory and 73 for an output
  // that cannot be written.
  const Case cases[] = {
      {{}, 64, "no folder given"},
      {{""}, 64, "an empty file or folder name"},
      {{"plain"}, 64, "plain is not a folder"},
      {{"out", "out"}, 64, "one folder, not 2"},
      {{"--bogus", "out"}, 64, "unknown option '--bogus' (see --help)"},
      {{"--fit", "wide", "--from", "good.png", "out"}, 64, "option --fit needs cover, contain or stretch, not 'wide'"},
      {{"--dither=1.5", "--from", "good.png", "out"}, 64, "option --dither needs a number from 0 to 1, not '1.5'"},
      {{"--pulse-colour", "12345G", "--from", "good.png", "out"}, 64, "option --pulse-colour needs six hex digits"},
      {{"--pulse-colour", "123456", "--from", "good.png", "out"}, 64, "--pulse-colour is for the third image"},
      {{"--from", "out"}, 64, "--from needs one to three images and then the folder"},
      {{"--from", "good.png", "good.png", "good.png", "good.png", "out"}, 64, "--from needs one to three images"},
      {{"--fit", "cover", "out"}, 64, "option --fit needs --from"},
      {{"--no-upscale", "--to-png", picture, "x.png"}, 64, "option --no-upscale needs --from"},
      {{"--from", "good.png", "--from", "good.jpg", "out"}, 64, "option --from is given twice"},
      {{"--no-upscale", "--no-upscale", "--from", "good.png", "out"}, 64, "option --no-upscale is given twice"},
      {{"--dither", "0x1", "--from", "good.png", "out"}, 64, "option --dither needs a number from 0 to 1, not '0x1'"},
      {{"--dither", "1e0", "--from", "good.png", "out"}, 64, "option --dither needs a number from 0 to 1, not '1e0'"},
      {{"--fit"}, 64, "option --fit needs a value"},
      {{"--fit=cover", "--fit", "contain", "--from", "good.png", "out"}, 64, "option --fit is given twice"},
      {{"--no-upscale=1", "--from", "good.png", "out"}, 64, "option --no-upscale takes no value"},
      {{"-x", "out"}, 64, "unknown option '-x' (see --help)"},
      {{"--size", "640x400", "--to-png", picture, "x.png"}, 64, "option --size needs a 4:3 size WxH"},
      {{"--size", "640x480", "out"}, 64, "option --size needs --to-png"},
      {{"--to-png", picture}, 64, "--to-png needs a picture file and a PNG file name"},
      {{"--from", "good.png", "--to-png", picture, "x.png"}, 64, "--from and --to-png do not go together"},
      {{"--to-png", picture, picture}, 64, picture + " is the picture file itself"},
      {{"--from", "missing.png", "out"}, 66, "cannot read missing.png: No such file or directory"},
      {{"--from", "folder", "out"}, 66, "folder is not a file"},
      {{"--from", "text.txt", "out"}, 65, "text.txt is not a PNG, JPEG or GIF image"},
      {{"--from", "half-good.png", "out"}, 65, "half-good.png: not a readable PNG image"},
      {{"--from", "half-good.jpg", "out"}, 65, "half-good.jpg: not a readable JPEG image"},
      {{"--from", "half-good.gif", "out"}, 65, "half-good.gif: not a readable GIF image"},
      {{"--no-upscale", "--from", "small.png", "out"},
       65,
       "small.png (100x80) is smaller than the screen, and --no-upscale is given"},
      {{"--from", "good.png", "text.txt", "out"}, 65, "text.txt is not a PNG"},  // the good one is not written either
#ifndef UNDER_ADDRESS_SANITIZER  // which cannot start under a memory limit
      {{"--from", "huge.gif", "out"}, 70, "out of memory", "ulimit -v 200000"},
#endif
      {{"--from", "good.png", "missing/out"}, 73, "cannot write missing/out/datas1.dat"},
      {{"--to-png", "missing.dat", "x.png"},
       66,
       "cannot read missing.dat: No such file or directory (the show stops with Runtime error 002 at 0000:0A3C.)"},
      {{"--to-png", "folder", "x.png"},
       66,
       "cannot read folder: it is a folder (the show stops with Runtime error 005 at 0000:0A3C.)"},
      {{"--to-png", picture, "missing/x.png"}, 73, "cannot write missing/x.png"},
  };
  for (const Case& c : cases) {
    // The arguments are joined in quotes to label failures, so that an empty argument shows as ''
    // and the run without arguments has an empty label.
    std::string name;
    for (const std::string& arg : c.args) name += " '" + arg + "'";
    const ToolResult result = RunTool(c.args, dir, c.prefix);
    EXPECT_EQ(result.status, c.status) << name << ": " << result.err;
    EXPECT_TRUE(OneLine(result.err)) << name << ": " << result.err;
    // With position 0, rfind tries only the start of the text, so this tests for a prefix.
    EXPECT_EQ(result.err.rfind("make-pictures: " + c.message, 0), 0u) << name << ": " << result.err;
    EXPECT_EQ(result.out, "") << name;
    // This also covers the row with a good image before a bad one: the images must all be read
    // before the first picture is written.
    EXPECT_TRUE(fs::is_empty(dir / "out")) << name;
    EXPECT_FALSE(fs::exists(dir / "x.png")) << name;
  }
  // The same file gives 65 when memory suffices, because it holds no frame. So the 70 in the table
  // comes from the limit and not from the file's contents.
  EXPECT_EQ(RunTool({"--from", "huge.gif", "out"}, dir).status, 65) << "without the memory limit";
}

// --to-png shows short, empty and long picture files as the show does: every
// missing byte is 26, bytes after the first 65078 are ignored.
TEST(ToPng, ShowsFilesOfAnyLengthAsTheShowDoes) {
  const fs::path dir = TestDir();
  // The pictures go into the test's own folder, and datas1.dat is the complete file from which the
  // odd lengths are cut.
  ASSERT_EQ(RunTool({"."}, dir).status, 0);
  const std::vector<uint8_t> full = ReadBytes(dir / "datas1.dat");
  // The 320 x 200 pixels take 64000 of the 65078 bytes, which leaves 1078 for what is not pixels.
  // So the lengths stand for an empty file, one byte, no pixels at all, two rows and five pixels
  // (1723 bytes), a full file and one that is too long.
  for (size_t length : {size_t(0), size_t(1), size_t(1078), size_t(1078 + 640 + 5), full.size(), full.size() + 1000}) {
    std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min(length, full.size()));
    // The copy above already stops at the shorter of the two lengths, so this only adds bytes in
    // the last case: 1000 of 0xAB, which must not show in the PNG.
    bytes.resize(length, 0xAB);
    WriteBytes(dir / "odd.dat", bytes);
    const ToolResult result = RunTool({"--to-png", "odd.dat", "odd.png"}, dir);
    ASSERT_EQ(result.status, 0) << length << ": " << result.err;
    int width, height;
    const std::vector<uint8_t> rgb = ReadPngRgb(dir / "odd.png", width, height);
    ASSERT_EQ(width, kW);
    ASSERT_EQ(height, kH);
    // The expected picture is read from the shortened or lengthened file and not from the full
    // one, so the filled-in bytes are compared as well.
    const Picture expected = ReadPictureFile(dir / "odd.dat");
    for (int i = 0; i < kW * kH; ++i) {
      const Rgb c = expected.palette[expected.pixels[i]];
      const uint8_t want[] = {c.r, c.g, c.b};
      // The screen has 6 bits a channel, so a level from 0 to 63 is stretched to 0 to 255 and
      // rounded: 63 gives 255, and 32 gives 129.5, so 130. ASSERT stops at the first wrong channel
      // instead of reporting up to 192000 of them.
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(rgb[3 * i + k], std::lround(Dac(want[k]) * 255.0 / 63)) << length << " bytes, pixel " << i;
    }
  }
}

}  // namespace
