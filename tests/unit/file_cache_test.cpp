// Files read through the host's file cache: every open after the first gives
// the file as the first open found it, whatever has happened to it since.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

#include "machine/dos/byte_reader.h"
#include "machine/dos/file_cache.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

std::string Bytes(int count, int seed) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += char((i * seed + seed) % 251);
  return bytes;
}

struct Opened {
  uint16_t code = 0;
  std::string bytes;  // up to the end, or `limit` of them
};

// Opens `name` and reads it to its end (the first 26 past it), at most `limit` bytes.
Opened OpenAndRead(const std::string& name, size_t limit = 100000) {
  Opened opened;
  ByteReader reader;
  opened.code = reader.Open(name);
  if (opened.code != 0) return opened;
  std::string read;
  for (size_t i = 0; i < limit; ++i) {
    uint8_t v;
    EXPECT_EQ(reader.Read(v), 0);
    read += char(v);
  }
  // The file's own bytes: those before the run of 26s that ends it.
  opened.bytes = read.substr(0, read.find_last_not_of(char(26)) + 1);
  return opened;
}

struct Case {
  const char* name;
  std::function<void()> before;  // the folder at the first open
  size_t firstRead;              // how much the first reader reads
  std::function<void()> change;  // after it
  Opened expected;               // what every later open gives
};

class FileCacheTest : public testing::TestWithParam<Case> {
 protected:
  ScratchFolder folder;
  TestMachine machine;
  FileCache cache;
  void UseTheCache() {
    MachineConfig config;
    config.trace = &machine.trace;
    config.console = &machine.console;
    config.files = &cache;
    StartMachine(config);
  }
};

TEST_P(FileCacheTest, LaterOpensGiveTheFileAsTheFirstFoundIt) {
  const Case& c = GetParam();
  UseTheCache();
  c.before();
  const Opened first = OpenAndRead("f.dat", c.firstRead);
  c.change();
  for (int again = 0; again < 2; ++again) {
    const Opened later = OpenAndRead("f.dat", 400);
    EXPECT_EQ(later.code, c.expected.code) << again;
    EXPECT_EQ(later.bytes, c.expected.bytes) << again;
  }
  EXPECT_EQ(first.code, c.expected.code);
  // Traced as every open is.
  EXPECT_EQ(EventsOfKind(machine.Events(), "open").size(), 3u);
}

const std::string kFirst = Bytes(300, 7), kSecond = Bytes(200, 11);
void WriteFirst() { WriteFile("f.dat", kFirst); }
void Remove() { std::remove("f.dat"); }

INSTANTIATE_TEST_SUITE_P(
    Changes, FileCacheTest,
    testing::Values(Case{"deleted", WriteFirst, 400, Remove, {0, kFirst}},
                    Case{"replaced", WriteFirst, 400, [] { WriteFile("f.dat", kSecond); }, {0, kFirst}},
                    // The rest comes from the file as it was opened first.
                    Case{"deleted after two blocks read", WriteFirst, 130, Remove, {0, kFirst}},
                    Case{"missing first", [] {}, 400, WriteFirst, {2, ""}},
                    Case{"a folder first",
                         [] { ::mkdir("f.dat", 0755); },
                         400,
                         [] {
                           ::rmdir("f.dat");
                           WriteFirst();
                         },
                         {5, ""}}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Without the cache every open finds the file as it is then.
TEST(FileCacheAbsent, EveryOpenReadsTheFileAsItIsThen) {
  ScratchFolder folder;
  TestMachine machine;
  WriteFirst();
  EXPECT_EQ(OpenAndRead("f.dat", 400).bytes, kFirst);
  WriteFile("f.dat", kSecond);
  EXPECT_EQ(OpenAndRead("f.dat", 400).bytes, kSecond);
  Remove();
  EXPECT_EQ(OpenAndRead("f.dat").code, 2);
}

}  // namespace
