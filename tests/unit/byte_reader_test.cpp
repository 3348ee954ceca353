// Reading files byte by byte as DOS does, with its error codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "machine/dos/byte_reader.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// A failed read is reported but does not stop the loop, so the string still comes back `count`
// long.
std::string ReadAll(ByteReader& reader, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    uint8_t v = 0;
    EXPECT_EQ(reader.Read(v), 0);
    out += char(v);
  }
  return out;
}

TEST(ByteReader, GivesEveryByteUnchangedThen26PastTheEnd) {
  TestMachine machine;
  ScratchFolder folder;
  std::string bytes;
  // Bytes that a text-mode read would treat specially are spread through the file: i = 0 gives 26,
  // 3 a line feed, 5 a carriage return. With 26 first, a reader that took it for the end would
  // already differ at the second byte.
  for (int i = 0; i < 300; ++i) bytes += char(i % 7 == 0 ? 26 : i % 5 == 0 ? '\r' : i % 3 == 0 ? '\n' : i);
  WriteFile("f.dat", bytes);
  ByteReader reader;
  ASSERT_EQ(reader.Open("f.dat"), 0);
  EXPECT_EQ(ReadAll(reader, 300), bytes);  // across three 128-byte reads
  EXPECT_EQ(ReadAll(reader, 3), std::string(3, char(26)));
  // The open is still the last event, so 303 reads have added nothing to the trace.
  EXPECT_EQ(machine.Events().back(), "open f.dat 0");
}

TEST(ByteReader, AnEmptyFileReadsAs26Forever) {
  TestMachine machine;
  ScratchFolder folder;
  WriteFile("empty.dat", "");
  ByteReader reader;
  ASSERT_EQ(reader.Open("empty.dat"), 0);
  EXPECT_EQ(ReadAll(reader, 200), std::string(200, char(26)));
}

TEST(ByteReader, OpenFailuresGiveDosErrorCodes) {
  TestMachine machine;
  ScratchFolder folder;
  ::mkdir("folder.dat", 0755);
  ::mkfifo("pipe.dat", 0644);
  WriteFile("file", "x");
  struct Case {
    const char* name;
    uint16_t code;
  };
  // DOS codes: 2 is file not found, 3 path not found, 5 access denied. "file/x.dat" uses a plain
  // file as a folder. The pipe has no writer, so an ordinary blocking open for reading would hang
  // here.
  for (Case c : {Case{"missing.dat", 2}, Case{"nowhere/x.dat", 3}, Case{"file/x.dat", 3}, Case{"folder.dat", 5},
                 Case{"pipe.dat", 5}}) {
    ByteReader reader;
    EXPECT_EQ(reader.Open(c.name), c.code) << c.name;
    uint8_t v;
    EXPECT_NE(reader.Read(v), 0) << c.name;  // nothing open to read
  }
  EXPECT_EQ(EventsOfKind(machine.Events(), "open").front(), "open missing.dat 2");
}

TEST(ByteReader, AnUnreadableFileIsAccessDenied) {
  // Permission bits do not hold root back, so the open below would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TestMachine machine;
  ScratchFolder folder;
  WriteFile("locked.dat", "x");
  ::chmod("locked.dat", 0);
  ByteReader reader;
  EXPECT_EQ(reader.Open("locked.dat"), 5);
}

TEST(ByteReader, ADeviceReadsLikeAFile) {
  TestMachine machine;
  ByteReader reader;
  ASSERT_EQ(reader.Open("/dev/zero"), 0);
  EXPECT_EQ(ReadAll(reader, 1000), std::string(1000, '\0'));
}

// A terminal that nobody types into: reads wait, and the host is asked in
// between whether to go on.
class QuietTerminal : public testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::ptsname(master_);
    // Without raw mode the terminal would hold back "ab" until a newline. The mode is set through
    // a descriptor closed again at once, and has to last until the reader opens the same terminal.
    int slave = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);  // raw: bytes pass as typed, without a newline
    termios modes;
    ::tcgetattr(slave, &modes);
    ::cfmakeraw(&modes);
    ::tcsetattr(slave, TCSANOW, &modes);
    ::close(slave);
  }
  void TearDown() override { ::close(master_); }
  // The host's callbacks reach the fixture through their context.
  static void TypeOnFirstCall(void* context) {
    QuietTerminal& t = *static_cast<QuietTerminal*>(context);
    if (++t.calls_ == 1) {
      EXPECT_EQ(::write(t.master_, "ab", 2), 2);
    }
  }
  static void ThrowOnSecondCall(void* context) {
    if (++static_cast<QuietTerminal*>(context)->calls_ == 2) throw 42;
  }

  // TearDown runs even after a failed assertion in SetUp; closing -1 then merely returns an error.
  int master_ = -1;
  std::string slave_;
  int calls_ = 0;
};

TEST_F(QuietTerminal, ReadsWaitForInputAskingTheHostMeanwhile) {
  TestMachine machine;
  AttachWhileBlocked({TypeOnFirstCall, this});
  ByteReader reader;
  ASSERT_EQ(reader.Open(slave_), 0);
  EXPECT_EQ(ReadAll(reader, 2), "ab");
  // One call served both bytes: "b" was already there, so the second read did not ask again.
  EXPECT_EQ(calls_, 1);  // asked before the wait; the typing ended it
  EXPECT_EQ(machine.Events().back(), "open " + slave_ + " 0");
}

TEST_F(QuietTerminal, TheHostEndsTheWaitByThrowing) {
  TestMachine machine;
  AttachWhileBlocked({ThrowOnSecondCall, this});  // after one slice of waiting
  ByteReader reader;
  ASSERT_EQ(reader.Open(slave_), 0);
  uint8_t v = 0;
  // The exception must pass out through Read; the first call returns normally, so one wait has
  // gone by before it.
  EXPECT_THROW(reader.Read(v), int);
  EXPECT_EQ(calls_, 2);
}

}  // namespace
