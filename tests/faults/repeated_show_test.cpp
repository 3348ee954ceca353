// Shows in one process, one after another on the same machine, started
// afresh with the same seed each time: every show must play exactly as the
// first of its kind did, whatever ended the show before it. A hundred of
// them in the native build; two rounds of the kinds in the sanitizer build,
// which play every kind after every kind that precedes it in the hundred,
// and at whose exit LeakSanitizer checks that none of them leaked.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "machine/machine.h"
#include "show/play_show.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

// FNV-1a over everything a show leaves: its trace as it is written, its
// status and output, and the machine's state at the end.
class Digest {
 public:
  void Add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  }
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

struct Kind {
  const char* name;
  std::optional<Ticks> breakAt;
  bool secondPictureMissing;
};

const Kind kKinds[] = {
    {"the whole show", std::nullopt, false},
    {"a break during the title", 2000 * kTicksPerMillisecond, false},
    {"a break during the wobble", 75000 * kTicksPerMillisecond, false},
    {"the second picture missing", std::nullopt, true},
};

uint64_t PlayKind(Machine& machine, const Kind& kind) {
  if (kind.secondPictureMissing) std::rename("datas2.dat", "datas2.away");
  Digest digest;
  std::string console;
  int status;
  {
    TraceLog trace([&digest](const std::string& lines) {
      digest.Add(lines.data(), lines.size());
      return true;
    });
    MachineConfig config;
    config.trace = &trace;
    config.seed = 1;
    config.breakAt = kind.breakAt;
    config.console = &console;
    status = PlayShow(machine, config);
  }
  if (kind.secondPictureMissing) std::rename("datas2.away", "datas2.dat");

  const MachineState& m = machine.State();
  digest.AddValue(status);
  digest.Add(console.data(), console.size());
  digest.AddValue(m.vga.mode);
  digest.AddValue(m.vga.dac);
  digest.AddValue(m.vga.crtc);
  digest.AddValue(m.vga.attribute);
  digest.AddValue(m.vga.graphics);
  digest.AddValue(m.vga.unchainedBytes);
  digest.AddValue(m.bios.cursorRow);
  digest.AddValue(m.bios.cursorColumn);
  digest.AddValue(m.clock.now);
  digest.AddValue(m.runtime.randomState);
  return digest.Value();
}

constexpr size_t kKindCount = std::size(kKinds);

// Plays `shows` shows, the kinds in turn.
void ExpectShowsPlayAsTheFirstOfTheirKind(int shows) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  uint64_t first[kKindCount];
  Machine machine;
  for (int show = 0; show < shows; ++show) {
    const size_t k = show % kKindCount;
    const uint64_t digest = PlayKind(machine, kKinds[k]);
    if (show < int(kKindCount)) first[k] = digest;
    else ASSERT_EQ(digest, first[k]) << "show " << show << ", " << kKinds[k].name;
  }
  // Each kind leaves something of its own, or the digest would see nothing.
  EXPECT_EQ(std::set<uint64_t>(first, first + kKindCount).size(), kKindCount);
}

TEST(RepeatedShow, AHundredShowsPlayAsTheFirstOfTheirKind) { ExpectShowsPlayAsTheFirstOfTheirKind(100); }

TEST(RepeatedShow, TwoRoundsOfTheKindsPlayAsTheFirstOfTheirKind) {
  ExpectShowsPlayAsTheFirstOfTheirKind(int(2 * kKindCount));
}

}  // namespace
