// The show on a period PC: its work takes the time that the profile's table
// gives it, the clock moves as the work is done, and the frames show the
// work in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "effects/plasma.h"
#include "effects/rainbow_palette.h"
#include "effects/row_wipe.h"
#include "machine/devices/bios.h"
#include "machine/devices/default_palettes.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "machine/scanout/scanout.h"
#include "machine/state/pc_profiles.h"
#include "pictures/show_picture.h"
#include "show/run_show.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

const PcProfile& Pc(std::string_view name) {
  const PcProfile* pc = FindPcProfile(name);
  if (!pc) throw std::invalid_argument(std::string(name));
  return *pc;
}
// The three machines, from the slowest; the variants beside them differ in
// their bus or disk.
const char* const kMachines[] = {"386sx-16", "486dx2-66", "pentium-100"};
const char* const kAllPeriodPcs[] = {"386sx-16", "386sx-16-floppy", "486dx2-66", "486dx2-66-isa", "pentium-100"};

double TicksOf(double nanoseconds) { return nanoseconds * kTicksPerMillisecond / 1e6; }
double WorkTicks(const PcProfile& pc, Work work) { return TicksOf(WorkNanoseconds(pc, work)); }

// Each unit's time is rounded to a 65536th of a tick; the clock shows whole ticks.
constexpr double kRounding = 3;

TEST(PcProfiles, AreFoundByNameFromInstantToTheFastestAndNoneCostsMoreThanASlowerOne) {
  EXPECT_EQ(PcProfileNames(), "instant, 386sx-16, 386sx-16-floppy, 486dx2-66, 486dx2-66-isa, pentium-100");
  EXPECT_EQ(FindPcProfile("386SX-16"), nullptr);
  EXPECT_EQ(FindPcProfile(""), nullptr);
  EXPECT_EQ(&InstantPc(), FindPcProfile("instant"));
  for (int w = 0; w < kWorkCount; ++w) {
    EXPECT_EQ(WorkNanoseconds(InstantPc(), Work(w)), 0) << w;
    double slower = 1e18;
    for (const char* name : kMachines) {
      const double ns = WorkNanoseconds(Pc(name), Work(w));
      EXPECT_GT(ns, 0) << name << ", unit " << w;
      EXPECT_LE(ns, slower) << name << ", unit " << w;
      slower = ns;
    }
  }
}

// The variants: the floppy reads slower and computes alike; the 486's ISA
// bus makes its video-memory work slower than the local bus.
TEST(PcProfiles, AVariantDiffersFromItsMachineInItsDiskOrBusOnly) {
  const PcProfile &sx = Pc("386sx-16"), &floppy = Pc("386sx-16-floppy");
  for (int w = 0; w < kWorkCount; ++w) EXPECT_EQ(WorkNanoseconds(sx, Work(w)), WorkNanoseconds(floppy, Work(w))) << w;
  EXPECT_GT(floppy.disk.openNs, 10 * sx.disk.openNs);
  EXPECT_GT(floppy.disk.sectorNs, 5 * sx.disk.sectorNs);
  const PcProfile &vlb = Pc("486dx2-66"), &isa = Pc("486dx2-66-isa");
  EXPECT_EQ(WorkNanoseconds(vlb, Work::kPlasmaRegionStop), WorkNanoseconds(isa, Work::kPlasmaRegionStop));
  EXPECT_GT(WorkNanoseconds(isa, Work::kPixelExchange), WorkNanoseconds(vlb, Work::kPixelExchange));
  EXPECT_GT(isa.modeSet256.clearNs, 2 * vlb.modeSet256.clearNs);
  EXPECT_GT(isa.portAccessNs, vlb.portAccessNs);
}

// A scene's part on a fresh machine in mode 13h: the ticks it takes.
double TimeOf(const PcProfile& pc, void (*work)()) {
  TestMachine machine(1, std::nullopt, &pc);
  SetVideoMode(0x13);
  const Ticks start = Now();
  work();
  return double(Now() - start);
}

TEST(PeriodPc, ThePlasmaTakesTheTimeOfItsCalls) {
  for (const char* name : kMachines) {
    const PcProfile& pc = Pc(name);
    // 150,869 DrawPlasma calls, 37,717 of them past the size test; 86,775 PlasmaValue calls.
    const double expected = 113152 * WorkTicks(pc, Work::kPlasmaRegionStop) +
                            37717 * WorkTicks(pc, Work::kPlasmaRegion) + 86775 * WorkTicks(pc, Work::kPlasmaValue);
    EXPECT_NEAR(TimeOf(pc, [] { DrawPlasma(1, 1, 319, 199); }), expected, kRounding) << name;
  }
  EXPECT_EQ(TimeOf(InstantPc(), [] { DrawPlasma(1, 1, 319, 199); }), 0);
}

// The disk's time for a picture file of 65078 bytes: its 128 sectors, the
// first after reaching the file, a step at each new track.
double PictureDiskTicks(const PcProfile& pc) {
  const DiskCosts& d = pc.disk;
  if (d.sectorsPerTrack == 0) return 0;  // instant
  const uint32_t steps = (128 - 1) / d.sectorsPerTrack;
  return TicksOf(d.openNs + 128 * d.sectorNs + steps * d.trackNs);
}

TEST(PeriodPc, APictureIsReadInTheTimeOfItsBytesBlocksAndDiskAndTurnedInThatOfItsExchanges) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  for (const char* name : kAllPeriodPcs) {
    const PcProfile& pc = Pc(name);
    // 65,078 bytes taken, in 509 DOS reads; 256 colours converted, 64,000 pixels stored.
    const double reading = 65078 * WorkTicks(pc, Work::kByteTaken) + 509 * WorkTicks(pc, Work::kDosBlockRead) +
                           256 * WorkTicks(pc, Work::kPaletteEntry) + 64000 * WorkTicks(pc, Work::kPicturePixel);
    EXPECT_NEAR(TimeOf(pc, [] { LoadPicture("datas1.dat"); }), reading + PictureDiskTicks(pc), kRounding) << name;
    EXPECT_NEAR(TimeOf(pc, FlipPicture), 32000 * WorkTicks(pc, Work::kPixelExchange), kRounding) << name;
  }
  // A period hard disk takes a tenth to a fifth of a second for a picture on
  // the 386SX, a floppy one and a half to two.
  const double second = 1000 * kTicksPerMillisecond;
  EXPECT_GT(PictureDiskTicks(Pc("386sx-16")), 0.1 * second);
  EXPECT_LT(PictureDiskTicks(Pc("386sx-16")), 0.2 * second);
  EXPECT_GT(PictureDiskTicks(Pc("386sx-16-floppy")), 1.5 * second);
  EXPECT_LT(PictureDiskTicks(Pc("386sx-16-floppy")), 2 * second);
}

// What the machine charges for the plasma, a picture's reading and turning
// and the whole show stays within a tenth of the tool's own count of each
// unit whole.
TEST(PeriodPc, ThePlasmaTheTurningAndTheShowTakeWhatTheToolCountedWhole) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  for (const char* name : kAllPeriodPcs) {
    const PcProfile& pc = Pc(name);
    EXPECT_NEAR(TimeOf(pc, [] { DrawPlasma(1, 1, 319, 199); }), TicksOf(pc.counted.plasmaNs),
                0.1 * TicksOf(pc.counted.plasmaNs))
        << name;
    EXPECT_NEAR(TimeOf(pc, [] { LoadPicture("datas1.dat"); }) - PictureDiskTicks(pc), TicksOf(pc.counted.pictureNs),
                0.1 * TicksOf(pc.counted.pictureNs))
        << name;
    EXPECT_NEAR(TimeOf(pc, FlipPicture), TicksOf(pc.counted.turnNs), 0.1 * TicksOf(pc.counted.turnNs)) << name;
    TestMachine machine(1, std::nullopt, &pc);
    EXPECT_EQ(EndStatusOf([] { RunShow(); }), 0) << name;
    const double seconds = double(Now()) / kTicksPerMillisecond / 1000;
    EXPECT_NEAR(seconds, pc.counted.showSeconds, 0.1 * pc.counted.showSeconds) << name;
  }
}

// Video memory and the DAC at every retrace of a piece of the show, from the
// first in mode 13h on.
struct Snapshot {
  std::array<uint8_t, 64000> screen;
  DacTable dac;
};
std::vector<Snapshot> SnapshotsOf(const PcProfile& pc, void (*work)(), std::vector<Image>* frames = nullptr) {
  TestMachine machine(1, std::nullopt, &pc);
  ClearShowState();
  // A cleared 256-colour screen already, so that the mode sets of the work
  // clear zeros.
  SetModeRegisters(kMode320x200x256, true);
  std::vector<Snapshot> snapshots;
  machine.sink.keepFrames = frames != nullptr;
  machine.sink.onRetrace = [&](uint64_t) {
    if (CurrentState().vga.mode != 0x13) return;
    snapshots.emplace_back();
    std::copy_n(CurrentState().vga.graphics.begin(), 64000, snapshots.back().screen.begin());
    snapshots.back().dac = CurrentState().vga.dac;
  };
  work();
  if (frames) *frames = machine.sink.frames;
  return snapshots;
}

TEST(PeriodPc, TheCloudGrowsDepthFirstUnderTheDefaultPalette) {
  std::vector<Image> frames;
  const std::vector<Snapshot> snapshots = SnapshotsOf(
      Pc("386sx-16"),
      [] {
        SetVideoMode(0x13);
        BuildRainbowPalette();
        DrawPlasma(1, 1, 319, 199);
      },
      &frames);
  ASSERT_GT(snapshots.size(), 100u);
  auto drawn = [](const Snapshot& s, int x, int y) { return s.screen[y * 320 + x] != 0; };
  // The quarters of the first region, (1, 1)-(160, 100) and (160, 100)-(319, 199),
  // within their borders.
  auto all = [&](const Snapshot& s, int x0, int y0, int x1, int y1, bool value) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (drawn(s, x, y) != value) return false;
      }
    }
    return true;
  };
  const DacTable defaults = DefaultPalette256();
  bool topLeftSeenIncomplete = false, bottomRightSeenStarted = false;
  for (size_t i = 0; i < snapshots.size(); ++i) {
    const Snapshot& s = snapshots[i];
    ASSERT_EQ(s.dac, defaults) << "retrace " << i + 1;
    if (i > 0) {
      for (int p = 0; p < 64000; ++p) ASSERT_TRUE(!snapshots[i - 1].screen[p] || s.screen[p]) << "retrace " << i + 1;
    }
    const bool topLeftDone = all(s, 2, 2, 159, 99, true), bottomRightEmpty = all(s, 161, 101, 318, 198, false);
    EXPECT_TRUE(topLeftDone || bottomRightEmpty) << "retrace " << i + 1;
    topLeftSeenIncomplete |= !topLeftDone;
    bottomRightSeenStarted |= !bottomRightEmpty && !all(s, 161, 101, 318, 198, true);
  }
  EXPECT_TRUE(topLeftSeenIncomplete);
  EXPECT_TRUE(bottomRightSeenStarted);
  // Every frame shows the default colours only.
  std::set<uint32_t> colours;
  for (const auto& c : defaults) {
    colours.insert(uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 |
                   ExpandDacComponent(c[2]));
  }
  for (const Image& frame : frames) {
    uint32_t checked = 0;  // black, of the default palette too
    for (uint32_t dot : frame.pixels) {
      if (dot == checked) continue;
      ASSERT_TRUE(colours.count(dot)) << std::hex << dot;
      checked = dot;
    }
  }
}

TEST(PeriodPc, APictureComesInUpsideDownFromTheTopThenTurnsFromTheOuterRowsIn) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  const std::string file = SamplePicture(1);
  const uint8_t* inFileOrder = reinterpret_cast<const uint8_t*>(file.data()) + 1078;
  const std::vector<Snapshot> snapshots = SnapshotsOf(Pc("386sx-16"), [] { ShowPicture("datas1.dat"); });
  const DacTable defaults = DefaultPalette256();
  // While read: the file's rows from the top of the screen (its bottom row
  // first), up to the byte being read; nothing below.
  auto readSoFar = [&](const Snapshot& s) -> std::optional<int> {
    int k = 0;
    while (k < 64000 && s.screen[k] == inFileOrder[k]) ++k;
    if (!std::all_of(s.screen.begin() + k, s.screen.end(), [](uint8_t b) { return b == 0; })) return std::nullopt;
    return k;
  };
  // While turned: the first j exchanges of rows r and 199 - r made, from the
  // outer rows in, the others not yet.
  auto exchangedSoFar = [&](const Snapshot& s) -> std::optional<int> {
    auto at = [](int e) { return (e / 320) * 320 + e % 320; };
    auto mirror = [](int e) { return (199 - e / 320) * 320 + e % 320; };
    int j = 0;
    while (j < 32000 && s.screen[at(j)] == inFileOrder[mirror(j)] && s.screen[mirror(j)] == inFileOrder[at(j)]) ++j;
    for (int e = j; e < 32000; ++e) {
      if (s.screen[at(e)] != inFileOrder[at(e)] || s.screen[mirror(e)] != inFileOrder[mirror(e)]) return std::nullopt;
    }
    return j;
  };
  int reads = 0, turns = 0, lastRead = 0, lastTurn = 0;
  for (size_t i = 0; i < snapshots.size() && snapshots[i].dac == defaults; ++i) {
    if (std::optional<int> k = readSoFar(snapshots[i]); k && turns == 0) {
      EXPECT_GE(*k, lastRead);
      lastRead = *k;
      ++reads;
    } else if (std::optional<int> j = exchangedSoFar(snapshots[i])) {
      EXPECT_GE(*j, lastTurn);
      lastTurn = *j;
      ++turns;
    } else {
      ADD_FAILURE() << "retrace " << i + 1 << " shows neither the reading nor the turning";
    }
  }
  EXPECT_GT(reads, 10);
  EXPECT_GT(turns, 5);
  EXPECT_GT(lastRead, 0);
  EXPECT_LT(lastTurn, 32000);
}

TEST(PeriodPc, AWipesBandsAreDrawnCharacterByCharacter) {
  const std::vector<Snapshot> snapshots = SnapshotsOf(Pc("386sx-16"), [] {
    SetVideoMode(0x13);
    VideoMemory().fill(7);
    RowWipe();
  });
  // Bands 0..r - 1 blanked, band r up to cell c, the rest as it was.
  int partlyBlanked = 0;
  for (size_t i = 0; i < snapshots.size(); ++i) {
    const auto& screen = snapshots[i].screen;
    const int blanked = int(std::find(screen.begin(), screen.end(), 7) - screen.begin());
    const int row = blanked / (320 * 8), cells = blanked % (320 * 8) / 8;
    for (int p = 0; p < 64000; ++p) {
      const int r = p / (320 * 8), cell = p % 320 / 8;
      const bool wiped = r < row || (r == row && cell < cells);
      ASSERT_EQ(screen[p], wiped ? 0 : 7) << "retrace " << i + 1 << ", pixel " << p;
    }
    partlyBlanked += cells > 0;
  }
  EXPECT_GT(partlyBlanked, 3);
}

// A retrace-paced loop whose frame's work does not fit in a retrace period
// misses retraces: on the 386SX each character takes 2 BIOS calls and a
// glyph, so n fit in a frame and n + 1 not.
TEST(PeriodPc, AFrameWhoseWorkDoesNotFitMissesRetraces) {
  const PcProfile& pc = Pc("386sx-16");
  const double character = 2 * WorkTicks(pc, Work::kBiosCall) + WorkTicks(pc, Work::kBiosGlyph);
  const int fit = int((RetraceStart(2) - RetraceStart(1)) / character) - 1;  // with the polling reads' time
  ASSERT_GT(fit, 20);
  struct Case {
    int characters;
    uint64_t retracesPerFrame;
  };
  for (const Case c : {Case{10, 1}, Case{fit, 1}, Case{fit + 2, 2}, Case{2 * fit + 4, 3}}) {
    TestMachine machine(1, std::nullopt, &pc);
    SetVideoMode(0x13);
    WaitForRetrace();
    for (int frame = 0; frame < 5; ++frame) {
      const uint64_t before = CurrentState().clock.retraces;
      for (int i = 0; i < c.characters; ++i) {
        BiosSetCursor(0, 0);
        BiosWriteCharacter('A', 15, 0);
      }
      WaitForRetrace();
      EXPECT_EQ(CurrentState().clock.retraces - before, c.retracesPerFrame)
          << c.characters << " characters, frame " << frame;
    }
  }
}

// A palette upload started on a displayed line runs into the lines below: on
// the 8-bit bus each entry takes three data writes of 1.44 us, and a line
// shows an entry's new colour once its writes are done before the line starts.
TEST(PeriodPc, APaletteUploadOnASlowBusShowsOnTheLinesItRunsInto) {
  const PcProfile& pc = Pc("386sx-16");
  TestMachine machine(1, std::nullopt, &pc);
  SetVideoMode(0x13);
  VgaState& vga = CurrentState().vga;
  for (int i = 0; i < 256; ++i) vga.dac[i] = {uint8_t(i & 63), uint8_t(i >> 6), 0};
  for (int y = 0; y < 200; ++y) std::fill_n(&vga.graphics[y * 320], 320, uint8_t(y));
  const uint64_t frame = CurrentState().clock.retraces + 2;
  machine.sink.keepFrames = true;
  AdvanceClockTo(DisplayLineStart(frame - 1, 100) + 400);
  const double start = double(Now());
  Palette white;
  white.fill(63);
  UploadRotatedPalette(0, white);
  AdvanceClockTo(RetraceStart(frame));
  const Image& image = machine.sink.frames.back();
  const double port = TicksOf(pc.portAccessNs);
  int mixedLines = 0;
  for (int line = 0; line < kScanLines; ++line) {
    const uint32_t shown = image.pixels[size_t(line) * image.width];
    const int entry = line / 2;
    const double written = start + (1 + 3 * (entry + 1)) * port;  // the index, then the entries up to this one
    const double lineStart = double(DisplayLineStart(frame - 1, line));
    if (written < lineStart - 2) {
      EXPECT_EQ(shown, 0xFFFFFFu) << line;
    } else if (written > lineStart + 2) {
      EXPECT_NE(shown, 0xFFFFFFu) << line;
    }
    mixedLines += line > 100 && written > lineStart + 2;
  }
  EXPECT_GT(mixedLines, 5) << "the upload runs into the lines below its start";
}

// The whole show's length on a PC, recomputed from the table and the counts
// of the show's work, in ticks and their fractions: each busy wait starts
// when it is called, each retrace wait ends at the first retrace start after
// the work before it, as its polling reads find it.
class ShowLengthOnPc {
 public:
  explicit ShowLengthOnPc(const PcProfile& pc) : pc_(pc) {}

  double Play() {
    SetMode(false);
    Spend(Work::kRealValue, 510);  // the rainbow palette
    Spend(Work::kPlasmaRegionStop, 113152);
    Spend(Work::kPlasmaRegion, 37717);
    Spend(Work::kPlasmaValue, 86775);
    for (int frame = 0; frame < 299; ++frame) {
      WaitForRetrace();
      Ports(769);  // the rotated palette
      Text(38);    // the title's characters
    }
    Wipe();
    Picture();
    for (int frame = 0; frame < 550; ++frame) {
      Wobble();
      t_ += 25 * kTicksPerMillisecond;
    }
    Wipe();
    Picture();
    for (int frame = 0; frame < 1000; ++frame) {
      WaitForRetrace();
      Ports(769);
      Text(9);  // DRAVO 1200
    }
    Wipe();
    Picture();
    for (int step = 0; step < 4 * 128; ++step) {
      Ports(4);  // a DAC entry
      t_ += 25 * kTicksPerMillisecond;
    }
    for (int step = 0; step < 64; ++step) {
      Ports(4);
      t_ += 100 * kTicksPerMillisecond;
    }
    Ports(8);
    for (int caption = 0; caption < 2; ++caption) {
      Text(5);
      t_ += 2000 * kTicksPerMillisecond;
    }
    Ports(8);
    SetMode(true);
    // The credits: 24 lines, 765 characters, each line ended by a cursor set.
    Spend(Work::kConsoleCharacter, 765);
    Spend(Work::kBiosCall, 24);
    for (int frame = 0; frame < 1000; ++frame) Wobble();
    SetMode(true);
    return t_;
  }

 private:
  void Spend(Work work, double count = 1) { t_ += count * WorkTicks(pc_, work); }
  void Ports(double count) { t_ += count * TicksOf(pc_.portAccessNs); }
  void SetMode(bool text) {
    Spend(Work::kBiosCall);
    const ModeSetCosts& c = text ? pc_.modeSetText : pc_.modeSet256;
    t_ += TicksOf(c.registersNs + c.dacNs + c.clearNs + c.fontNs);
  }
  // Characters inside the 40 x 25 grid, each a cursor set and a character write.
  void Text(int glyphs, int outside = 0) {
    Spend(Work::kBiosCall, 2 * (glyphs + outside));
    Spend(Work::kBiosGlyph, glyphs);
  }
  void Wipe() {
    for (int row = 0; row < 26; ++row) {
      Text(row < 25 ? 40 : 0, row < 25 ? 37 : 77);
      t_ += 75 * kTicksPerMillisecond;
    }
  }
  // A frame of the stretch scene or the end screen: two wobble values, their
  // registers, the retrace wait.
  void Wobble() {
    Ports(2);
    Spend(Work::kRealValue);
    Ports(3);
    Spend(Work::kRealValue);
    Ports(1);
    WaitForRetrace();
  }
  void Picture() {
    SetMode(false);
    t_ += PictureDiskTicks(pc_);
    Spend(Work::kByteTaken, 65078);
    Spend(Work::kDosBlockRead, 509);
    Spend(Work::kPaletteEntry, 256);
    Spend(Work::kPicturePixel, 64000);
    Spend(Work::kPixelExchange, 32000);
    Ports(256 * 4);
    t_ += 1000 * kTicksPerMillisecond;
  }
  // A polling read moves on to the next change of the status, keeping the
  // fraction of a tick it began at.
  void PollToChange() {
    const double fraction = t_ - std::floor(t_);
    t_ = double(NextRetraceChange(Ticks(t_))) + fraction;
  }
  void WaitForRetrace() {
    Ports(1);
    if (InRetrace(Ticks(t_))) {
      PollToChange();
      Ports(1);
    }
    PollToChange();
    Ports(1);
  }

  const PcProfile& pc_;
  double t_ = 0;
};

// Trace events without their times, leaving out the retraces and the status
// reads, whose number tells how long a polling loop found itself waiting.
std::vector<std::string> WorkEvents(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.rfind("retrace ", 0) != 0 && e.rfind("in 3da ", 0) != 0) out.push_back(e);
  }
  return out;
}

TEST(PeriodPc, TheShowLastsItsTimelineRecomputedAndMakesTheSameEventsAtOtherTimes) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  std::vector<std::string> instantEvents;
  for (const PcProfile* pc : {&InstantPc(), &Pc("386sx-16"), &Pc("386sx-16-floppy"), &Pc("486dx2-66"),
                              &Pc("486dx2-66-isa"), &Pc("pentium-100")}) {
    TestMachine machine(1, std::nullopt, pc);
    EXPECT_EQ(EndStatusOf([] { RunShow(); }), 0) << pc->name;
    EXPECT_NEAR(double(Now()), ShowLengthOnPc(*pc).Play(), kRounding) << pc->name;
    const std::vector<std::string> events = WorkEvents(machine.Events());
    if (pc == &InstantPc()) instantEvents = events;
    else
      EXPECT_TRUE(events == instantEvents)
          << pc->name << ": first difference at event "
          << std::mismatch(events.begin(), events.end(), instantEvents.begin(), instantEvents.end()).first -
                 events.begin();
  }
}

// A seed draws the same cloud, and a break ends the show at the same line of
// console output, on every PC.
TEST(PeriodPc, SeedsAndBreaksActAsOnTheDefault) {
  std::optional<GraphicsMemory> cloud;
  for (const PcProfile* pc : {&InstantPc(), &Pc("386sx-16"), &Pc("pentium-100")}) {
    TestMachine machine(7, std::nullopt, pc);
    SeedRandomFromClock();
    SetVideoMode(0x13);
    DrawPlasma(1, 1, 319, 199);
    if (!cloud) cloud = VideoMemory();
    EXPECT_TRUE(VideoMemory() == *cloud) << pc->name;
  }
  ScratchFolder folder;
  folder.WriteSamplePictures();
  TestMachine machine(1, 2000 * kTicksPerMillisecond, &Pc("386sx-16"));  // while the cloud is drawn
  EXPECT_EQ(EndStatusOf([] { RunShow(); }), 255);
  EXPECT_EQ(machine.console, "^C\r\n");
  EXPECT_EQ(CurrentState().vga.text()[80 * 2], '^');  // row 2, after the first empty line
  const std::vector<std::string> events = machine.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "out 3d4 08"), 0);
}

// FNV-1a, 64 bits, over 32-bit words.
uint64_t Digest(uint64_t h, const uint32_t* words, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ words[i]) * 0x100000001B3ull;
  return h;
}

class ChosenFramesDigest : public FrameSink {
 public:
  explicit ChosenFramesDigest(uint64_t& digest) : digest_(digest) {}
  bool WantsFrame(uint64_t retrace) const override { return retrace % 16 == 0 || (retrace >= 4643 && retrace <= 4647); }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    if (!frame) return;
    const uint32_t header[] = {uint32_t(retrace), uint32_t(frame->width), uint32_t(frame->height)};
    digest_ = Digest(Digest(digest_, header, 3), frame->pixels.data(), frame->pixels.size());
  }

 private:
  uint64_t& digest_;
};

// The default PC is the machine as it was before there were others: its
// trace and frames (every 16th, and those around the one in which the text
// mode is set, which is drawn line by line in both modes) as they were.
TEST(InstantPc, TheTraceAndFramesOfTheDefaultRunAreUnchanged) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  TestMachine machine(1);
  uint64_t frames = 0xCBF29CE484222325ull;
  ChosenFramesDigest sink(frames);
  AttachFrameSink(&sink);
  EXPECT_EQ(EndStatusOf([] { RunShow(); }), 0);
  const std::string& trace = machine.trace.Text();
  uint64_t text = 0xCBF29CE484222325ull;
  for (unsigned char c : trace) text = (text ^ c) * 0x100000001B3ull;
  EXPECT_EQ(text, 0xa4b4e3c96bb4cca7ull) << std::hex << text;
  EXPECT_EQ(frames, 0x6a2b4f6630bf3a43ull) << std::hex << frames;
}

}  // namespace
