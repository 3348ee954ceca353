// The clip's writer as the window runs it: the progress read from the
// recorder's line on its terminal, and its end, with a stand-in recorder.
#include "app/window/clip_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/common/output_failure.h"

namespace {

// Checks the reading of progress text on its own, then runs ClipJob against small shell scripts
// written to a new temporary folder for each test. Start launches the script, and repeated Poll
// calls append ViewerInputs to a list that the tests read from its end: kClipDone with a status
// comes last, progress before it. The polling loops give up after 20 seconds, so a job that never
// reports shows up as a failed expectation.
struct ProgressCase {
  const char* output;
  double progress;
};

TEST(ClipProgress, IsTheLastFramesCountOfTheLine) {
  // -1 means no usable count: no text, other output, a total of 0, or a slash without digits on
  // both sides. Otherwise the last count wins, so 35/351 followed by 351/351 gives 1, and 12/10 is
  // capped at 1.
  const ProgressCase cases[] = {
      {"", -1},
      {"\r[#...] 35/350 frames  0:00.5 of 0:05.0", 0.1},
      {"\r[#...] 35/351 frames  0:00.5\r[####] 351/351 frames  0:05.0 of 0:05.0", 1},
      {"Runtime error 002 at 0000:0A3C.\r\n", -1},
      {"\r[....] 0/0 frames", -1},
      {"\r12/10 frames", 1},
      {"/351 frames and 7/ frames", -1},
  };
  for (const ProgressCase& c : cases) EXPECT_DOUBLE_EQ(ClipProgressIn(c.output), c.progress) << c.output;
}

class ClipJobTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/clip-job-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // A recorder that draws its progress only on a terminal, as the real one.
  std::string StandIn(const std::string& body) {
    std::string path = dir + "/recorder";
    // The stream is a temporary, closed at the end of this statement; a script still open for
    // writing could not be executed. The script exits with 9 unless its stderr is a terminal.
    std::ofstream(path) << "#!/bin/sh\n[ -t 2 ] || exit 9\n" << body;
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // Polls until the job ends, gathering its inputs.
  ViewerInputs RunToEnd(ClipJob& job) {
    ViewerInputs inputs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job.Done() && std::chrono::steady_clock::now() < deadline) {
      job.Poll(inputs);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return inputs;
  }

  std::string dir;
};

TEST_F(ClipJobTest, ReportsTheProgressThenTheEndWhenTheFileIsThere) {
  const std::string file = dir + "/clip.mp4";
  // In the script $2 is the clip's path, the argument after --video. It holds at 1/4 until the
  // file "go" appears beside the clip, so the first progress can be seen alone.
  const std::string recorder = StandIn(
      "printf '\\r[#.] 1/4 frames ' >&2\n"
      "while [ ! -e \"$(dirname \"$2\")/go\" ]; do sleep 0.01; done\n"  // until the test has seen it
      "printf '\\r[##] 4/4 frames \\n' >&2; printf clip > \"$2\"\n");
  std::unique_ptr<ClipJob> job = ClipJob::Start(recorder, {"--video", file}, file);
  ViewerInputs inputs;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (inputs.empty() && std::chrono::steady_clock::now() < deadline) {
    job->Poll(inputs);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].action, ViewerAction::kClipProgress);
  EXPECT_DOUBLE_EQ(inputs[0].at, 0.25);
  std::ofstream(dir + "/go").put('\n');
  inputs = RunToEnd(*job);
  ASSERT_FALSE(inputs.empty());
  EXPECT_EQ(inputs.back().action, ViewerAction::kClipDone);
  EXPECT_EQ(inputs.back().status, 0);
  EXPECT_DOUBLE_EQ(inputs[inputs.size() - 2].at, 1.0);
}

TEST_F(ClipJobTest, AFailureWithoutTheFileEndsWithTheRecordersStatus) {
  struct FailCase {
    const char* body;
    int status;
  };
  // The recorder's own failure passes through (73), a success that leaves no file becomes 70, and
  // death by SIGTERM is 128 + 15 = 143.
  for (const FailCase& c : {FailCase{"exit 73\n", 73}, FailCase{"exit 0\n", 70}, FailCase{"kill -TERM $$\n", 143}}) {
    SCOPED_TRACE(c.body);
    const std::string file = dir + "/none.mp4";
    std::unique_ptr<ClipJob> job = ClipJob::Start(StandIn(c.body), {"--video", file}, file);
    const ViewerInputs inputs = RunToEnd(*job);
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back().action, ViewerAction::kClipDone);
    EXPECT_EQ(inputs.back().status, c.status);
  }
  EXPECT_THROW(ClipJob::Start(dir + "/no-such-recorder", {}, dir + "/x.mp4"), OutputFailure);
}

}  // namespace
