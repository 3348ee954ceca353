// What the window sets up for itself before SDL starts: short scheduler
// slices for its own thread, and the empty compose table, each leaving the
// rest as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/window/short_slices.h"
#include "app/window/window_system.h"

namespace {

// The scheduler's slice of this thread, in ns; none where the kernel does not say.
std::optional<long> OwnSlice() {
  std::ifstream sched("/proc/thread-self/sched");
  for (std::string line; std::getline(sched, line);) {
    if (line.rfind("se.slice", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return std::nullopt;
}

// Run on a thread of its own, whose nice value and slice are its own.
TEST(ShortSlices, TheThreadKeepsItsNiceValueAndAProgramItStartsGetsTheUsualSlice) {
  std::thread([] {
    ASSERT_EQ(::setpriority(PRIO_PROCESS, 0, 7), 0);
    const std::optional<long> usual = OwnSlice();
    AskForShortSlices();
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), 7);
    EXPECT_EQ(errno, 0);
    const std::optional<long> slice = OwnSlice();
    if (!usual || slice == usual) GTEST_SKIP() << "the kernel has no slices of a task's choosing";
    EXPECT_EQ(*slice, 100000);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(OwnSlice() == usual ? 0 : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's slice is the usual one";
  }).join();
}

TEST(EmptyComposeTable, NamesAnEmptyTableWhileItLivesThenPutsTheEnvironmentBack) {
  for (const char* before : {static_cast<const char*>(nullptr), "", "/home/someone/.XCompose"}) {
    SCOPED_TRACE(before ? before : "(unset)");
    if (before) ::setenv("XCOMPOSEFILE", before, 1);
    else ::unsetenv("XCOMPOSEFILE");
    {
      const EmptyComposeTable none;
      ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
      std::ifstream table(std::getenv("XCOMPOSEFILE"));
      EXPECT_TRUE(table.is_open());
      EXPECT_EQ(table.peek(), std::char_traits<char>::eof()) << "the table is empty";
    }
    const char* after = std::getenv("XCOMPOSEFILE");
    if (before) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, before);
    } else {
      EXPECT_EQ(after, nullptr);
    }
  }
  ::unsetenv("XCOMPOSEFILE");
}

}  // namespace
