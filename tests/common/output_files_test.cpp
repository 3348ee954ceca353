// The one way the programs make output files: what each kind of name gets,
// names that change while a file is written, permissions, and sets.
#include "app/common/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/common/output_failure.h"

namespace fs = std::filesystem;

namespace {

// sizeof counts the closing zero as well, so the checks on what was read use sizeof kNew - 1,
// which is 9.
constexpr char kNew[] = "new bytes";

// The span only points into the string. Bytes(kNew) makes a temporary string that lives until the
// end of the full expression, so pass the result straight to a call and do not store it.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A file that cannot be opened reads as an empty string, so a comparison with "" does not prove
// that the file exists.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The stream is a temporary and closes at the end of the statement, so
// the bytes can be read back as soon as this returns.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// lstat does not follow links, so a link gives its own number. 0 stands for a name that could not
// be looked at.
ino_t Inode(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

mode_t Umask() {
  // The mask can be read only by setting it, so it is put back at once. It belongs to the whole
  // process: a file made by another thread in between would get no mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Descriptors a case holds while the file is written.
struct Held {
  int reader = -1;  // the reading end of a named pipe
  int output = -1;  // a file held open, as a shell holds standard output
  ~Held() {
    // -1 marks a descriptor the case did not need. Closing waits for the end of the test, so the
    // check can still read from the other end.
    for (int fd : {reader, output}) {
      if (fd >= 0) ::close(fd);
    }
  }
};

// Gives each test an empty folder of its own. The process number in the path keeps runs at the
// same time apart.
class OutputFiles : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / "output_files_test" /
           (std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Every name in the folder: no new file of ours is left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// --- what each kind of name gets

struct TargetCase {
  const char* name;
  std::function<void(Held&, const fs::path& dir)> setUp;  // makes dir/out
  OutputRules rules;
  const char* refused;  // the reason, or nullptr: written
  std::function<void(Held&, const fs::path& dir)> check;
};

class Targets : public OutputFiles, public testing::WithParamInterface<TargetCase> {};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

OutputRules NoLinks() {
  OutputRules rules;
  rules.refuseLinks = true;
  return rules;
}

OutputRules FilesOnly() {
  OutputRules rules;
  rules.streams = false;
  return rules;
}

OutputRules InPlace() {
  OutputRules rules;
  rules.inPlace = true;
  return rules;
}

// This process's name, which a write to /proc/self/comm would set.
std::string ProcessName() { return Read("/proc/self/comm"); }

// A connected pair of sockets: [0] is written, [1] read.
void SocketPair(Held& held) {
  // Non-blocking, so that a read fails at once when nothing was written, where it would otherwise
  // hang the test.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  held.output = pair[0];
  held.reader = pair[1];
}

void ExpectRead(const Held& held) {
  // Zeroed and larger than the message: the text stays terminated for EXPECT_STREQ, and surplus
  // bytes would show in the count.
  char got[64] = {};
  EXPECT_EQ(::read(held.reader, got, sizeof got), ssize_t(sizeof kNew - 1));
  EXPECT_STREQ(got, kNew);
}

// The check runs for refused rows too, where it shows that what stood at the name is still there.
// Rules left as {} are the defaults, under which links are replaced and streams are written.
const TargetCase kTargets[] = {
    {"nothing there",
     [](Held&, const fs::path&) {},
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_EQ(Read(dir / "out"), kNew);
       // The usual mode of a new file: a mask of 022 gives 0644.
       EXPECT_EQ(fs::status(dir / "out").permissions(), fs::perms(0666 & ~Umask()));
     }},
    {"a file, and a hard link to it",
     [](Held&, const fs::path& dir) {
       Write(dir / "out", "old");
       // Both names share one file, so writing into it would change "other" as well. Only a new
       // file put at the name leaves "old" there.
       fs::create_hard_link(dir / "out", dir / "other");
     },
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_EQ(Read(dir / "out"), kNew);
       EXPECT_EQ(Read(dir / "other"), "old") << "replaced, not written through";
     }},
    {"a link to a file is replaced, not followed",
     [](Held&, const fs::path& dir) {
       Write(dir / "elsewhere", "old");
       // A relative target is resolved from the link's own folder, so this leads to dir/elsewhere.
       fs::create_symlink("elsewhere", dir / "out");
     },
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_FALSE(fs::is_symlink(dir / "out"));
       EXPECT_EQ(Read(dir / "out"), kNew);
       EXPECT_EQ(Read(dir / "elsewhere"), "old");
     }},
    {"a link that leads nowhere creates nothing where it leads",
     [](Held&, const fs::path& dir) { fs::create_symlink("nowhere", dir / "out"); },
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_EQ(Read(dir / "out"), kNew);
       EXPECT_FALSE(fs::exists(dir / "nowhere"));
     }},
    {"a link where links are refused",
     [](Held&, const fs::path& dir) {
       Write(dir / "elsewhere", "old");
       fs::create_symlink("elsewhere", dir / "out");
     },
     NoLinks(), "it is a symbolic link",
     [](Held&, const fs::path& dir) {
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
       EXPECT_EQ(Read(dir / "elsewhere"), "old");
     }},
    {"a named pipe that a program reads",
     [](Held& held, const fs::path& dir) {
       ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0);
       // O_NONBLOCK lets the reading end open before there is a writer; without it the test would
       // wait here forever. The reader has to exist before the write, or the pipe counts as one
       // nobody reads.
       held.reader = ::open((dir / "out").c_str(), O_RDONLY | O_NONBLOCK);
     },
     {},
     nullptr,
     [](Held& held, const fs::path& dir) {
       char got[64] = {};
       EXPECT_EQ(::read(held.reader, got, sizeof got), ssize_t(sizeof kNew - 1));
       EXPECT_STREQ(got, kNew);
       EXPECT_TRUE(fs::is_fifo(dir / "out"));
     }},
    {"a named pipe nobody reads",
     [](Held&, const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0); },
     {},
     "no program reads from that named pipe",
     [](Held&, const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "out")); }},
    {"a named pipe where a file is needed",
     [](Held&, const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0); }, FilesOnly(),
     "it is not a file", [](Held&, const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "out")); }},
    {"a link to /dev/null",
     [](Held&, const fs::path& dir) { fs::create_symlink("/dev/null", dir / "out"); },
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
       // Would fail if the device itself had been replaced by a plain file, which a process with
       // enough rights could do.
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"a link to standard output that is a file: written into it, not renamed over",
     [](Held& held, const fs::path& dir) {
       Write(dir / "stdout", "");
       held.output = ::open((dir / "stdout").c_str(), O_WRONLY);
       // The link leads to the entry of an open descriptor, so "out" stands for whatever the
       // caller has open there.
       fs::create_symlink("/proc/self/fd/" + std::to_string(held.output), dir / "out");
     },
     {},
     nullptr,
     [](Held&, const fs::path& dir) {
       EXPECT_EQ(Read(dir / "stdout"), kNew);
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
     }},
    {"a link to a socket the caller holds: a stream like any",
     [](Held& held, const fs::path& dir) {
       SocketPair(held);
       fs::create_symlink("/proc/self/fd/" + std::to_string(held.output), dir / "out");
     },
     {},
     nullptr,
     [](Held& held, const fs::path& dir) {
       ExpectRead(held);
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
     }},
    {"a link to a file of the kernel's, written in place",
     [](Held&, const fs::path& dir) { fs::create_symlink("/proc/self/comm", dir / "out"); }, InPlace(),
     "it is a system file",
     [](Held&, const fs::path& dir) {
       // The kernel adds a newline when this file is read, and nine bytes fit in a process name,
       // so a write that got through would read back as exactly this text.
       EXPECT_NE(ProcessName(), std::string(kNew) + "\n");
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
     }},
    {"a link to a file of the kernel's, replaced",
     [](Held&, const fs::path& dir) { fs::create_symlink("/proc/self/status", dir / "out"); },
     {},
     "it is a system file",
     [](Held&, const fs::path& dir) { EXPECT_TRUE(fs::is_symlink(dir / "out")); }},
    {"a folder",
     [](Held&, const fs::path& dir) { fs::create_directory(dir / "out"); },
     {},
     "it is a folder",
     [](Held&, const fs::path& dir) { EXPECT_TRUE(fs::is_empty(dir / "out")); }},
    {"a socket",
     [](Held&, const fs::path& dir) {
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "out").c_str());
       // bind makes the socket's file at the path, and closing the descriptor does not remove it,
       // so a socket is left standing at the name.
       ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       ::close(fd);
     },
     {},
     "it is a socket",
     [](Held&, const fs::path& dir) { EXPECT_TRUE(fs::is_socket(dir / "out")); }},
};

TEST_P(Targets, AreWrittenOrRefusedAsTheyAre) {
  const TargetCase& c = GetParam();
  Held held;
  c.setUp(held, dir_);
  // Taken after setUp, so it lists what the case itself made and nothing from the write.
  const std::vector<std::string> before = Names();
  std::string failure;
  try {
    WriteOutputFile((dir_ / "out").string(), Bytes(kNew), c.rules);
  } catch (const OutputFailure& f) {
    // Stays empty when nothing is thrown, which is what a row without a reason expects.
    failure = f.message;
  }
  EXPECT_EQ(failure, c.refused ? "cannot write " + (dir_ / "out").string() + ": " + c.refused : "");
  c.check(held, dir_);
  // If the case made nothing, "out" must be the only name now; otherwise the names must be the
  // same as before. A leftover temporary file fails both.
  EXPECT_EQ(Names(), before.empty() ? std::vector<std::string>{"out"} : before) << "a new file is left";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Targets, testing::ValuesIn(kTargets));

// Names that stand for something of the kernel's or of the caller's, as
// they are typed: a file of /proc is never written, a descriptor is.
TEST_F(OutputFiles, SystemFilesAreRefusedAndDescriptorsWritten) {
  const std::string name = ProcessName();
  for (const OutputRules& rules : {OutputRules{}, InPlace()}) {
    // The third name reaches the same file as the first by way of the link to the root folder, so
    // judging a name by how it begins would not be enough.
    for (const char* file : {"/proc/self/comm", "/proc/self/status", "/proc/self/root/proc/self/comm"}) {
      std::string failure;
      try {
        WriteOutputFile(file, Bytes(kNew), rules);
      } catch (const OutputFailure& f) {
        failure = f.message;
      }
      EXPECT_EQ(failure, "cannot write " + std::string(file) + ": it is a system file");
    }
  }
  // The refusals alone would not show that nothing was written before them; the unchanged process
  // name does.
  EXPECT_EQ(ProcessName(), name);

  Held held;
  SocketPair(held);
  // Linux does not let a socket be opened again through its /dev/fd name, so this works only by
  // writing to the descriptor the name stands for.
  WriteOutputFile("/dev/fd/" + std::to_string(held.output), Bytes(kNew));
  ExpectRead(held);

  std::string failure;
  try {
    // Counts on the test process having no descriptor with this number.
    WriteOutputFile("/dev/fd/999", Bytes(kNew));
  } catch (const OutputFailure& f) {
    failure = f.message;
  }
  EXPECT_EQ(failure, "cannot write /dev/fd/999: it names descriptor 999, which is not open");
}

// A file of sysfs is a setting as well; only looked at, never opened here.
TEST_F(OutputFiles, SysfsFilesAreSystemFiles) {
  const char* file = "/sys/kernel/uevent_seqnum";
  // Skipped where the system does not offer this file, such as where sysfs is not mounted.
  if (!fs::is_regular_file(file)) GTEST_SKIP() << "no sysfs";
  std::string error;
  CheckOutputTarget(file, InPlace(), error);
  EXPECT_EQ(error, "it is a system file");
}

// A name as long as the folder allows still gets a new file beside it: the
// new file's name is shortened, not refused.
TEST_F(OutputFiles, TheLongestNameIsWritten) {
  const long longest = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  // Also catches the -1 that pathconf returns when it has no answer, which would turn into a huge
  // size below.
  ASSERT_GT(longest, 16);
  // Both names are exactly as long as allowed: in the second, the 6 bytes taken off are the two of
  // the accented letter and the four of ".png".
  for (const std::string& name :
       {std::string(size_t(longest), 'x'), std::string(size_t(longest) - 6, 'x') + "\xc3\xa9.png"}) {
    try {
      WriteOutputFile((dir_ / name).string(), Bytes(kNew));
    } catch (const OutputFailure& failure) {
      // Recorded without leaving the loop, so the second name is tried as well.
      ADD_FAILURE() << failure.message;
    }
    EXPECT_EQ(Read(dir_ / name), kNew);
    fs::remove(dir_ / name);
  }
  // A cut at 3 bytes would split the two-byte letter, so the whole letter goes and 2 bytes remain.
  // At 4 it fits.
  EXPECT_EQ(CutToLength("ab\xc3\xa9", 3), "ab");
  EXPECT_EQ(CutToLength("ab\xc3\xa9", 4), "ab\xc3\xa9");
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// --- the name changes while the file is written

TEST_F(OutputFiles, IsReadableByItsUserAloneUntilPlaced) {
  OutputFile file((dir_ / "out").string());
  struct stat info;
  // Asked of the descriptor, because the name does not exist yet.
  ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
  // No other user can read the file while it is half written; the usual permissions come only with
  // Place.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  file.Write(Bytes(kNew));
  file.Place();
  EXPECT_EQ(fs::status(dir_ / "out").permissions(), fs::perms(0666 & ~Umask()));
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

// What another program puts at the name meanwhile: a file is replaced as it
// would have been; anything else stays, and the new file goes.
TEST_F(OutputFiles, ANameChangedMeanwhileIsLookedAtAgain) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    OutputRules rules;
    const char* refused;
  };
  OutputRules onlyFree;
  onlyFree.onlyFree = true;
  const Case cases[] = {
      {"a file made", [](const fs::path& out) { Write(out, "theirs"); }, {}, nullptr},
      {"a file made where only a free name will do", [](const fs::path& out) { Write(out, "theirs"); }, onlyFree,
       "File exists"},
      {"a folder made", [](const fs::path& out) { fs::create_directory(out); }, {}, "it is a folder"},
      {"a named pipe made",
       [](const fs::path& out) { ::mkfifo(out.c_str(), 0600); },
       {},
       "it became a stream while it was written"},
      {"a link made where links are refused", [](const fs::path& out) { fs::create_symlink("elsewhere", out); },
       NoLinks(), "it is a symbolic link"},
  };
  for (const Case& c : cases) {
    const fs::path out = dir_ / "out";
    // Clears what the case before left at the name, which may be a folder or a pipe, so that each
    // OutputFile starts with a free name.
    fs::remove_all(out);
    std::string failure;
    {
      OutputFile file(out.string(), c.rules);
      file.Write(Bytes(kNew));
      // Comes after the constructor has looked at the name and before Place, so only a second look
      // can notice it. The inner block then ends the OutputFile before the names are listed, and
      // with it a new file that was not placed.
      c.change(out);
      try {
        file.Place();
      } catch (const OutputFailure& f) {
        failure = f.message;
      }
    }
    EXPECT_EQ(failure, c.refused ? "cannot write " + out.string() + ": " + c.refused : "") << c.name;
    if (!c.refused) {
      EXPECT_EQ(Read(out), kNew) << c.name;
    } else if (fs::is_regular_file(out)) {
      // Reached only by the case that needs a free name: what the others leave is no regular file,
      // and reading the pipe here would wait for a writer.
      EXPECT_EQ(Read(out), "theirs") << c.name;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"out"}) << c.name;
  }
}

TEST_F(OutputFiles, NeverPlacedLeavesTheNameAsItWas) {
  Write(dir_ / "out", "old");
  {
    // Leaving the block without Place drops the new file; the old one was never touched.
    OutputFile file((dir_ / "out").string());
    file.Write(Bytes(kNew));
  }
  EXPECT_EQ(Read(dir_ / "out"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

TEST_F(OutputFiles, AKeptFileStaysUnderItsOwnName) {
  std::string kept;
  {
    OutputFile file((dir_ / "show.mp4").string(), {}, [](const std::string& name, size_t) {
      // Cuts the four characters of ".mp4" and puts them back behind the mark, so "show.mp4" gives
      // "show.partial-XXXXXX.mp4". The checks below look only at the part before the X's.
      return name.substr(0, name.size() - 4) + ".partial-XXXXXX.mp4";
    });
    // Read while the object still exists, since the final name is known only from it.
    kept = fs::path(file.Path()).filename().string();
    file.Write(Bytes(kNew));
    file.Keep();
  }
  EXPECT_EQ(kept.rfind("show.partial-", 0), 0u) << kept;
  EXPECT_EQ(Names(), std::vector<std::string>{kept});
  EXPECT_EQ(Read(dir_ / kept), kNew);
  // Keep gives the file the same permissions as Place would, not the private ones it was written
  // with.
  EXPECT_EQ(fs::status(dir_ / kept).permissions(), fs::perms(0666 & ~Umask()));
}

// --- sets

TEST_F(OutputFiles, ASetIsPlacedWholeOrNotAtAll) {
  const char* names[] = {"a", "b", "c"};
  for (const char* name : names) Write(dir_ / name, "old");
  // The number tells the old file itself from a copy with the same contents.
  const ino_t before = Inode(dir_ / "a");
  // The failing round goes first and must leave three old files behind, because the second round
  // replaces them.
  for (bool lastBecomesAFolder : {true, false}) {
    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<OutputFile*> set;
    for (const char* name : names) {
      files.push_back(std::make_unique<OutputFile>((dir_ / name).string()));
      files.back()->Write(Bytes(kNew));
      set.push_back(files.back().get());
    }
    if (lastBecomesAFolder) {
      fs::remove(dir_ / "c");
      fs::create_directory(dir_ / "c");
      EXPECT_THROW(PlaceTogether(set), OutputFailure);
      // Destroys the files that were not placed, so their temporary names are gone before the
      // folder is listed. The pointers in set are dead from here on.
      files.clear();
      EXPECT_EQ(Read(dir_ / "a"), "old");
      EXPECT_EQ(Inode(dir_ / "a"), before) << "the old file itself is back";
      EXPECT_EQ(Read(dir_ / "b"), "old");
      EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
      // Puts a plain file back in place of the folder, so the next round can succeed.
      fs::remove(dir_ / "c");
      Write(dir_ / "c", "old");
    } else {
      PlaceTogether(set);
      for (const char* name : names) EXPECT_EQ(Read(dir_ / name), kNew) << name;
    }
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(OutputFiles, InPlaceWritesTheFileThereAsItGoes) {
  Write(dir_ / "trace.txt", "an old and longer trace");
  const ino_t before = Inode(dir_ / "trace.txt");
  OutputRules rules;
  rules.inPlace = true;
  // The constructor already empties the existing file, before the first Write.
  OutputFile file((dir_ / "trace.txt").string(), rules);
  EXPECT_TRUE(file.InPlace());
  EXPECT_EQ(Read(dir_ / "trace.txt"), "") << "emptied";
  file.Write(Bytes(kNew));
  // Another program can follow the file as it grows, so Write may not hold bytes back until Place.
  EXPECT_EQ(Read(dir_ / "trace.txt"), kNew) << "there before it is placed";
  file.Place();
  // The same file as at the start, not a new one under the old name.
  EXPECT_EQ(Inode(dir_ / "trace.txt"), before);
}

TEST_F(OutputFiles, AMissingFolderIsNamedInTheMessage) {
  const std::string name = (dir_ / "missing" / "out").string();
  try {
    OutputFile file(name);
    // Reached only if the constructor did not throw: the failure must come when the file is made,
    // not at the first Write or at Place.
    FAIL() << "made " << file.Path();
  } catch (const OutputFailure& failure) {
    // The message carries the name that was asked for, not that of the temporary file, followed by
    // the system's own reason.
    EXPECT_EQ(failure.message, "cannot write " + name + ": No such file or directory");
  }
}

}  // namespace
