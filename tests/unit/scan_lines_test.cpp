// Frames drawn line by line: a change shows from the first displayed line
// that starts after it. A frame is 449 lines of 800 dot clock ticks; the
// frame that ends at retrace K shows line L (0-399) from tick
// (K - 1) * 359200 + (37 + L) * 800.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "effects/row_wipe.h"
#include "machine/devices/bios.h"
#include "machine/devices/ports.h"
#include "machine/scanout/scanout.h"
#include "pictures/pulse_scene.h"
#include "pictures/stretch_scene.h"
#include "show/run_show.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"
#include "text/end_screen.h"

namespace {

constexpr Ticks kFrameTicks = 359200, kLineTicks = 800;
constexpr int kLinesBeforeDisplay = 37;

Ticks LineStart(uint64_t frame, int line) {
  return (frame - 1) * kFrameTicks + Ticks(kLinesBeforeDisplay + line) * kLineTicks;
}

// Where a change made at tick t shows first: the frame (the retrace that ends
// it) and its line.
struct Shown {
  uint64_t frame;
  int line;
  bool operator==(const Shown&) const = default;
};
Shown FirstLineAfter(Ticks t) {
  const uint64_t frame = t / kFrameTicks + 1;
  const Ticks intoFrame = t % kFrameTicks;
  if (intoFrame < kLinesBeforeDisplay * kLineTicks) return {frame, 0};
  const int line = int((intoFrame - kLinesBeforeDisplay * kLineTicks) / kLineTicks) + 1;
  return line < kScanLines ? Shown{frame, line} : Shown{frame + 1, 0};
}

// The same for a traced event, if its time tells: its whole microseconds
// leave the tick within 25 of them, and a line may start in between.
struct TracedEvent {
  std::optional<Shown> shown;
  std::string event;  // "out 3d5 02"
};
TracedEvent Parse(const std::string& traceLine) {
  std::istringstream in(traceLine);
  uint64_t us;
  in >> us;
  const Shown first = FirstLineAfter((us * kTicksPerMillisecond + 999) / 1000);
  const Shown last = FirstLineAfter(((us + 1) * kTicksPerMillisecond - 1) / 1000);
  const std::string event = traceLine.substr(traceLine.find(' ') + 1);
  return first == last ? TracedEvent{first, event} : TracedEvent{std::nullopt, event};
}

uint32_t Rgb(const std::array<uint8_t, 3>& c) {
  return uint32_t(ExpandDacComponent(c[0])) << 16 | uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
}

// The frames of chosen retraces (all when none are chosen), kept or handed
// to `check` as the machine delivers them.
class ChosenFrames : public FrameSink {
 public:
  bool WantsFrame(uint64_t retrace) const override { return wanted.empty() || wanted.count(retrace); }
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    if (onRetrace) onRetrace(retrace);
    if (!frame) return;
    if (check) check(retrace, *frame);
    else frames[retrace] = *frame;
  }
  std::set<uint64_t> wanted;
  std::function<void(uint64_t, const Image&)> check;
  std::function<void(uint64_t)> onRetrace;
  std::map<uint64_t, Image> frames;
};

// Mode 13h with pixel row y in palette index y and every DAC entry its own
// colour, so that a line tells the row it shows.
class LineTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVideoMode(0x13);
    VgaState& vga = CurrentState().vga;
    for (int i = 0; i < 256; ++i) vga.dac[i] = {uint8_t(i & 63), uint8_t(i >> 6), 0};
    for (int y = 0; y < 200; ++y) std::fill_n(&vga.graphics[y * 320], 320, uint8_t(y));
    original = vga;
    AttachFrameSink(&sink);  // at time 0, before the first frame's first line
  }
  // The middle of line `line` of frame `frame`.
  static void GoToLine(uint64_t frame, int line) { AdvanceClockTo(LineStart(frame, line) + kLineTicks / 2); }
  static void WriteCrtc(uint8_t index, uint8_t value) {
    PortOut(kCrtcIndexPort, index);
    PortOut(kCrtcDataPort, value);
  }
  // The palette index a line of the first state shows, or -1 for another colour.
  int RowOf(const Image& frame, int line) const {
    for (int i = 0; i < 256; ++i) {
      if (frame.pixels[size_t(line) * 640] == Rgb(original.dac[i])) return i;
    }
    return -1;
  }
  TestMachine machine;
  ChosenFrames sink;
  VgaState original;
};

// Rows of the frame from a line on: the row shown there and how many lines
// each row from it takes.
struct Rows {
  int fromLine, row, linesPerRow;
};
struct FieldChange {
  const char* what;
  uint8_t before, after;  // Maximum Scan Line register
  int writtenOnLine;
  std::vector<Rows> rows;
};

void PrintTo(const FieldChange& c, std::ostream* os) { *os << c.what; }

class MaximumScanLine : public LineTiming, public ::testing::WithParamInterface<FieldChange> {};

// The row-scan counter is compared with the field at the end of every line;
// the row ends on the line where it equals the field.
TEST_P(MaximumScanLine, RowsAboveTheWriteKeepTheOldHeightAndTheRowInProgressEndsByTheNewField) {
  const FieldChange& c = GetParam();
  WriteCrtc(kCrtcMaximumScanLine, c.before);
  GoToLine(1, c.writtenOnLine);
  WriteCrtc(kCrtcMaximumScanLine, c.after);
  AdvanceClockTo(RetraceStart(1));
  const Image& frame = sink.frames.at(1);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const int end = i + 1 < c.rows.size() ? c.rows[i + 1].fromLine : kScanLines;
    for (int line = c.rows[i].fromLine; line < end; ++line) {
      ASSERT_EQ(RowOf(frame, line), c.rows[i].row + (line - c.rows[i].fromLine) / c.rows[i].linesPerRow)
          << "line " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, MaximumScanLine,
                         ::testing::Values(
                             // Line 100 starts row 50; from line 101 the counter counts to 3.
                             FieldChange{"raised", 0x41, 0x03, 100, {{0, 0, 2}, {100, 50, 4}}},
                             // On line 299 the counter is at 5: row 42 ends there.
                             FieldChange{"loweredToTheCounter", 0x06, 0x05, 299, {{0, 0, 7}, {294, 42, 6}}},
                             // On line 300 it is at 6, past the new field: it runs on to 31 and
                             // from 0 to 5, so row 42 takes 7 + 25 + 6 lines.
                             FieldChange{
                                 "loweredBelowTheCounter", 0x06, 0x05, 300, {{0, 0, 7}, {294, 42, 38}, {332, 43, 6}}},
                             // Double scan draws each scan line twice; line 101 repeats line 100,
                             // then the counter, at 0, has reached the new field.
                             FieldChange{"doubleScan", 0x81, 0x80, 101, {{0, 0, 4}, {100, 25, 2}}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Video memory, the DAC and the display-enable bit, changed at a tick: the
// line that starts at that tick still shows the state before.
TEST_F(LineTiming, AChangeShowsFromTheFirstLineThatStartsAfterIt) {
  struct Change {
    const char* what;
    std::function<void()> make;
    uint32_t colourAfter;
  };
  const Change changes[] = {
      {"memory", [] { CurrentState().vga.graphics.fill(7); }, Rgb(original.dac[7])},
      {"dac",
       [] {
         CurrentState().vga.dac.fill({63, 63, 63});
       },
       0xFFFFFF},
      {"blanking",
       [] {
         PortIn(kInputStatusPort);
         PortOut(kAttributePort, 0x00);  // palette address source clear
       },
       0},
  };
  uint64_t frame = 1;
  for (const Change& c : changes) {
    // A change just before line 200 starts shows on it; one as it starts or
    // during it, from line 201.
    for (int64_t offset : {-1, 0, 400, 799}) {
      CurrentState().vga = original;
      AdvanceClockTo(Ticks(int64_t(LineStart(frame, 200)) + offset));
      c.make();
      AdvanceClockTo(RetraceStart(frame));
      const Image& image = sink.frames.at(frame);
      const int firstChanged = offset < 0 ? 200 : 201;
      EXPECT_EQ(RowOf(image, 0), 0) << c.what;
      EXPECT_EQ(RowOf(image, firstChanged - 1), (firstChanged - 1) / 2) << c.what << " at " << offset;
      for (int line = firstChanged; line < kScanLines; ++line) {
        ASSERT_EQ(image.pixels[size_t(line) * 640], c.colourAfter) << c.what << " at " << offset << ", line " << line;
      }
      ++frame;
    }
  }
}

// The start address (and, in text mode, Preset Row Scan and the panning) is
// taken at line 0: a change later in the frame moves the next frame.
TEST_F(LineTiming, TheStartOfDisplayIsTakenAtLineZero) {
  GoToLine(1, 100);
  WriteCrtc(kCrtcStartAddressLow, 80);  // 320 bytes on: one pixel row
  AdvanceClockTo(RetraceStart(2));
  for (int line : {0, 150, 397}) {
    EXPECT_EQ(RowOf(sink.frames.at(1), line), line / 2) << line;
    EXPECT_EQ(RowOf(sink.frames.at(2), line), line / 2 + 1) << line;
  }
}

// A sink attached at a retrace, inside the retrace's call or after it, gets
// the next frame line by line; one attached later in a frame gets that frame
// composed at its retrace.
// What a change between two frames does to the second: a frame that shows
// the same as the one before is that frame, of its version; one that differs
// has a new version, and only the lines that differ have it.
struct BetweenFrames {
  const char* what;
  std::function<void(VgaState&)> change;
  std::vector<int> newLines;  // none: the frame before, kept
};

void PrintTo(const BetweenFrames& c, std::ostream* os) { *os << c.what; }

class FrameVersions : public LineTiming, public ::testing::WithParamInterface<BetweenFrames> {};

// Frame 2 differs from frame 1 in its first row; the change comes before
// frame 3, which is drawn over frame 1's picture and leaves the lines that
// show the same rows in the same colours as they are.
TEST_P(FrameVersions, OnlyTheLinesThatDifferAreNew) {
  const BetweenFrames& c = GetParam();
  AdvanceClockTo(kFrameTicks + 10);  // frame 1 delivered; frame 2 not begun
  CurrentState().vga.graphics[0] = 201;
  AdvanceClockTo(2 * kFrameTicks + 10);
  c.change(CurrentState().vga);
  AdvanceClockTo(3 * kFrameTicks + 10);
  ASSERT_EQ(sink.frames.count(3), 1u);
  const Image &first = sink.frames[1], &before = sink.frames[2], &after = sink.frames[3];
  ASSERT_EQ(after.lineVersions.size(), size_t(kScanLines));
  for (int y = 0; y < kScanLines; ++y) {
    EXPECT_EQ(first.lineVersions[size_t(y)], first.version);
    EXPECT_EQ(before.lineVersions[size_t(y)], y < 2 ? before.version : first.version) << "line " << y;
  }
  EXPECT_EQ(after.version == before.version, c.newLines.empty());
  std::vector<int> newLines;
  for (int y = 0; y < kScanLines; ++y) {
    if (after.lineVersions[size_t(y)] == after.version && after.version != before.version) newLines.push_back(y);
    else EXPECT_EQ(after.lineVersions[size_t(y)], before.lineVersions[size_t(y)]) << "line " << y;
  }
  EXPECT_EQ(newLines, c.newLines);
  // Whatever was left as it was, the frame is the state's.
  Image fresh;
  ScanOut(CurrentState().vga, fresh, 3);
  EXPECT_TRUE(fresh.pixels == after.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameVersions,
    testing::Values(BetweenFrames{"nothing", [](VgaState&) {}, {}},
                    BetweenFrames{"a byte of a plane the mode does not show",
                                  [](VgaState& vga) { PlaneByte(vga, 1, 4 * 100) = 7; }, {}},
                    BetweenFrames{"a DAC entry no pixel shows", [](VgaState& vga) { vga.dac[250] = {1, 2, 3}; }, {}},
                    BetweenFrames{"a pixel of row 10", [](VgaState& vga) { vga.graphics[10 * 320 + 7] = 99; }, {20, 21}},
                    BetweenFrames{"the colour of rows 30 and 31",
                                  [](VgaState& vga) {
                                    vga.dac[30] = {63, 63, 63};
                                    vga.dac[31] = {0, 0, 63};
                                  },
                                  {60, 61, 62, 63}},
                    BetweenFrames{"the last row", [](VgaState& vga) { vga.graphics[199 * 320] = 0; }, {398, 399}},
                    BetweenFrames{"the first row as it was", [](VgaState& vga) { vga.graphics[0] = 0; }, {0, 1}},
                    BetweenFrames{"the display blanked",
                                  [](VgaState& vga) { vga.paletteAddressSource = false; },
                                  [] {
                                    std::vector<int> all(kScanLines);
                                    for (int y = 0; y < kScanLines; ++y) all[size_t(y)] = y;
                                    return all;
                                  }()}));

// Text frames: a line is new where its dots differ from the frame before's,
// and only within the row whose cells changed; a panning register written
// while a frame is drawn moves the picture from the next frame on.
TEST(TextLineVersions, ALineIsNewWhereItsDotsDiffer) {
  TestMachine machine;
  SetVideoMode(0x03);
  ChosenFrames sink;
  AttachFrameSink(&sink);
  VgaState& vga = CurrentState().vga;
  for (uint32_t c = 0; c < 80 * 25; ++c) vga.text()[2 * c] = uint8_t('A' + c % 26);
  AdvanceClockTo(2 * kFrameTicks + 10);  // frames 1 and 2, the same
  vga.text()[2 * (80 * 5 + 3)] = '#';     // a cell of row 5, lines 80-95
  AdvanceClockTo(3 * kFrameTicks + 10);
  vga.text()[2 * 80] = '$';  // row 1, in frame 4
  AdvanceClockTo(LineStart(4, 100) + kLineTicks / 2);
  vga.attribute[kAttributePelPanning] = 3;  // frame 4 not panned yet
  AdvanceClockTo(5 * kFrameTicks + 10);
  ASSERT_EQ(sink.frames.count(5), 1u);
  std::vector<int> newIn3, newIn5;
  for (uint64_t k = 2; k <= 5; ++k) {
    const Image &before = sink.frames[k - 1], &after = sink.frames[k];
    ASSERT_EQ(after.lineVersions.size(), size_t(kScanLines));
    for (int y = 0; y < kScanLines; ++y) {
      const size_t at = size_t(y) * size_t(after.width);
      const bool same = std::equal(&after.pixels[at], &after.pixels[at] + after.width, &before.pixels[at]);
      const bool isNew = after.version != before.version && after.lineVersions[size_t(y)] == after.version;
      EXPECT_TRUE(same || isNew) << "frame " << k << " line " << y;
      if (isNew && k == 3) newIn3.push_back(y);
      if (isNew && k == 5) newIn5.push_back(y);
    }
  }
  EXPECT_EQ(sink.frames[2].version, sink.frames[1].version);
  EXPECT_NE(sink.frames[4].version, sink.frames[3].version);
  EXPECT_TRUE(std::equal(&sink.frames[4].pixels[32 * 720], &*sink.frames[4].pixels.end(), &sink.frames[3].pixels[32 * 720]));
  ASSERT_FALSE(newIn3.empty());
  EXPECT_GE(newIn3.front(), 80);  // the lines of row 5 alone
  EXPECT_LT(newIn3.back(), 96);
  EXPECT_GT(newIn5.size(), 300u);  // panned: every line with a character on it
}

TEST_F(LineTiming, ASinkAttachedAtARetraceGetsTheNextFrameLineByLine) {
  struct Attach {
    const char* when;
    bool insideTheRetrace;
    int onLine;  // -1: at the retrace before the frame
    bool lineByLine;
  };
  for (const Attach& c : {Attach{"insideTheRetrace", true, -1, true}, Attach{"afterTheRetrace", false, -1, true},
                          Attach{"midFrame", false, 100, false}}) {
    ChosenFrames watcher;
    CurrentState().vga = original;
    const uint64_t frame = CurrentState().clock.retraces + 2;
    AttachFrameSink(c.insideTheRetrace ? &sink : nullptr);
    sink.onRetrace = [&](uint64_t retrace) {
      if (c.insideTheRetrace && retrace == frame - 1) AttachFrameSink(&watcher);
    };
    AdvanceClockTo(RetraceStart(frame - 1));
    if (!c.insideTheRetrace && c.onLine >= 0) GoToLine(frame, c.onLine);
    if (!c.insideTheRetrace) AttachFrameSink(&watcher);
    GoToLine(frame, 200);
    CurrentState().vga.dac.fill({63, 63, 63});
    AdvanceClockTo(RetraceStart(frame));
    const Image& image = watcher.frames.at(frame);
    EXPECT_EQ(RowOf(image, 200) == 100, c.lineByLine) << c.when;
    EXPECT_EQ(image.pixels[201 * 640], 0xFFFFFFu) << c.when;
  }
  sink.onRetrace = nullptr;
}

// A mode set of the other picture format in the middle of a frame: the frame
// takes the text mode's width; the lines before it show the mode before, the
// lines after it the new mode as its own frame shows them there, each
// 256-colour pixel 2 or 3 dots wide.
TEST_F(LineTiming, AModeSetOfTheOtherFormatMidFrameIsDrawnLineByLineInTheTextWidth) {
  // A frame's line of 720 dots, from a frame in either format.
  auto dot = [](const Image& frame, int line, int d) {
    const size_t start = size_t(line) * frame.width;
    return frame.width == kTextImageWidth ? frame.pixels[start + d] : frame.pixels[start + d * 4 / 9 * 2];
  };
  auto page = [] {
    SetVideoMode(0x03);
    for (int row = 0; row < 25; ++row) CurrentState().vga.text()[row * 160] = 0xDB;  // a full block at each row's start
  };
  const VgaState graphics = original;
  for (bool toText : {true, false}) {
    const uint64_t frame = CurrentState().clock.retraces + 1;
    CurrentState().vga = graphics;
    if (!toText) page();
    GoToLine(frame, 200);
    Image before, after;
    ScanOut(CurrentState().vga, before, frame);
    if (toText) page();
    else CurrentState().vga = graphics;
    ScanOut(CurrentState().vga, after, frame);
    AdvanceClockTo(RetraceStart(frame));
    const Image& mixed = sink.frames.at(frame);
    ASSERT_EQ(mixed.width, kTextImageWidth);
    EXPECT_EQ(mixed.dotsPerPixel, 1);
    for (int line = 0; line < kScanLines; ++line) {
      for (int d = 0; d < kTextImageWidth; ++d) {
        ASSERT_EQ(mixed.pixels[size_t(line) * kTextImageWidth + d], dot(line <= 200 ? before : after, line, d))
            << (toText ? "to text" : "to 256 colours") << ", line " << line << ", dot " << d;
      }
    }
  }
}

// The show's own scenes, played twice: first to find in the trace when their
// changes land, then with the frames in which they land checked against
// frames computed from the picture and those times.
class SceneLines : public ::testing::Test {
 protected:
  void SetUp() override { folder.WriteSamplePictures(); }
  // The trace lines of `scene` on a fresh machine, its frames going to
  // `frames`; the machine stays as the scene left it until the next play.
  std::vector<std::string> Play(const std::function<void()>& scene, ChosenFrames* frames) {
    machine_.reset();  // its binding ends before the next one begins
    machine_ = std::make_unique<TestMachine>();
    ClearShowState();
    AttachFrameSink(frames);
    scene();
    return machine_->Lines();
  }
  // The traced events of one kind (by their beginning, "out 3d5") after the first `after`.
  static std::vector<TracedEvent> Events(const std::vector<std::string>& lines, const std::string& kind,
                                         const std::string& after = "") {
    std::vector<TracedEvent> events;
    bool started = after.empty();
    for (const std::string& line : lines) {
      const std::string event = line.substr(line.find(' ') + 1);
      if (!started) started = event == after;
      else if (event.compare(0, kind.size(), kind) == 0) events.push_back(Parse(line));
    }
    return events;
  }
  ScratchFolder folder;
  std::unique_ptr<TestMachine> machine_;
};

TEST_F(SceneLines, StretchRowsAboveTheWriteKeepTheOldHeightTheRowsBelowTakeTheNewOne) {
  auto scene = [] {
    PhaseCounter = 170;
    StretchScene();
  };
  const std::vector<std::string> first = Play(scene, nullptr);
  // Each frame's field and where it is written.
  struct Write {
    int before, after, line;
  };
  std::map<uint64_t, Write> writes;
  int field = 1;  // the mode's own value, 41h
  for (const TracedEvent& e : Events(first, "out 3d5")) {
    const int value = std::stoi(e.event.substr(8), nullptr, 16);
    if (value != field && e.shown && e.shown->line > 0) writes[e.shown->frame] = {field, value, e.shown->line};
    field = value;
  }
  ASSERT_GT(writes.size(), 200u);
  // The picture is still the one on the screen at the end.
  const VgaState screen = CurrentState().vga;
  auto rowOfLine = [](int line, const Write& w) {
    const int oldRows = w.before + 1;
    if (line < w.line) return line / oldRows;
    // Line w.line - 1 shows scan line `scan` of row `row`, begun on line
    // `start`; the counter goes on from there and ends the row on reaching
    // the new field: at once when it is not past it, else after 31 and 0.
    const int row = (w.line - 1) / oldRows, start = row * oldRows, scan = w.line - 1 - start;
    const int rowLines = scan <= w.after ? w.after + 1 : 32 + w.after + 1;
    if (line < start + rowLines) return row;
    return row + 1 + (line - start - rowLines) / (w.after + 1);
  };
  int wrapped = 0;
  ChosenFrames frames;
  for (const auto& [frame, w] : writes) frames.wanted.insert(frame);
  frames.check = [&](uint64_t retrace, const Image& image) {
    const Write& w = writes.at(retrace);
    wrapped += (w.line - 1) % (w.before + 1) > w.after;
    for (int line = 0; line < kScanLines; ++line) {
      const int row = rowOfLine(line, w);
      for (int x = 0; x < 320; x += 7) {
        const uint8_t pixel = screen.graphics[(row * 320 + x) % kGraphicsMemorySize];
        ASSERT_EQ(image.pixels[size_t(line) * 640 + 2 * x], Rgb(screen.dac[pixel]))
            << "retrace " << retrace << ", line " << line << ", x " << x;
      }
    }
  };
  EXPECT_EQ(Play(scene, &frames), first);
  EXPECT_GT(wrapped, 0);  // some frames lower the field below the counter
}

TEST_F(SceneLines, APulseFrameShowsTheNewRedOfEntry0FromTheLineAfterItsWrite) {
  // Entry 0 in every other cell of each row.
  auto pixel = [](int x, int y) { return uint8_t((x / 8 + y) % 2 ? 0 : x % 200 + 1); };
  WriteFile("datas3.dat", MakeBmp([](int i) { return BmpColour{uint8_t(i), 0, uint8_t(255 - i)}; }, pixel));
  const std::vector<std::string> first = Play(PulseScene, nullptr);
  // Entry 0 is set again and again, then the captions are drawn.
  const std::optional<Shown> captions = Events(first, "int10", "wait 1000").front().shown;
  ASSERT_TRUE(captions);
  struct Write {
    uint32_t before, after;
    int line;
  };
  std::map<uint64_t, Write> writes;
  const std::vector<TracedEvent> data = Events(first, "out 3c", "wait 1000");
  for (size_t i = 0; i + 8 <= data.size() && data[i + 4].event == "out 3c8 00"; i += 4) {
    // out 3c8 00 and three data bytes, each time after the one before.
    ASSERT_EQ(data[i].event, "out 3c8 00");
    auto colour = [&](size_t at) {
      std::array<uint8_t, 3> c;
      for (int k = 0; k < 3; ++k) c[k] = uint8_t(std::stoi(data[at + 1 + k].event.substr(8), nullptr, 16));
      return Rgb(c);
    };
    const std::optional<Shown> shown = data[i + 4].shown;
    if (!shown || shown->frame >= captions->frame || shown->line == 0 || colour(i) == colour(i + 4)) continue;
    writes[shown->frame] = {colour(i), colour(i + 4), shown->line};
  }
  ASSERT_GT(writes.size(), 400u);
  const auto dac = CurrentState().vga.dac;  // entries 1-200 as the picture set them
  ChosenFrames frames;
  for (const auto& [frame, w] : writes) frames.wanted.insert(frame);
  frames.check = [&](uint64_t retrace, const Image& image) {
    const Write& w = writes.at(retrace);
    for (int line = 0; line < kScanLines; line += 3) {
      for (int x = 0; x < 320; x += 5) {
        const uint8_t p = pixel(x, line / 2);
        const uint32_t expected = p != 0 ? Rgb(dac[p]) : line < w.line ? w.before : w.after;
        ASSERT_EQ(image.pixels[size_t(line) * 640 + 2 * x], expected) << "retrace " << retrace << ", line " << line;
      }
    }
  };
  EXPECT_EQ(Play(PulseScene, &frames), first);
}

TEST_F(SceneLines, AWipeStepBlanksItsBandFromTheLineAfterItsInstant) {
  auto scene = [] {
    SetVideoMode(0x13);
    CurrentState().vga.graphics.fill(9);
    RowWipe();
  };
  const std::vector<std::string> first = Play(scene, nullptr);
  // Step r sets the cursor to row r first; each band is 8 pixel rows, 16 lines.
  std::map<uint64_t, std::pair<int, int>> steps;  // frame: band, first blank line of it
  for (const TracedEvent& e : Events(first, "int10 0200")) {
    const int band = std::stoi(e.event.substr(21, 2), nullptr, 16);  // the cursor row, in DH
    if (band < 25 && e.shown && !steps.count(e.shown->frame)) steps[e.shown->frame] = {band, e.shown->line};
  }
  ASSERT_GE(steps.size(), 20u);
  const uint32_t picture = Rgb(CurrentState().vga.dac[9]), blank = Rgb(CurrentState().vga.dac[0]);
  int straddling = 0;
  ChosenFrames frames;
  for (const auto& [frame, step] : steps) frames.wanted.insert(frame);
  frames.check = [&](uint64_t retrace, const Image& image) {
    const auto [band, line] = steps.at(retrace);
    straddling += line > band * 16 && line < band * 16 + 16;
    for (int y = 0; y < kScanLines; ++y) {
      const bool blanked = y / 16 < band || (y / 16 == band && y >= line);
      const uint32_t* row = &image.pixels[size_t(y) * 640];
      ASSERT_TRUE(std::all_of(row, row + 640, [&](uint32_t p) { return p == (blanked ? blank : picture); }))
          << "retrace " << retrace << ", band " << band << ", line " << y;
    }
  };
  EXPECT_EQ(Play(scene, &frames), first);
  EXPECT_GT(straddling, 0);  // some steps land while their band is drawn
}

// The end screen writes its registers in the vertical blank, so every frame
// is the one composed from the state at its retrace, as before.
TEST_F(SceneLines, TheWobbleFramesAreThoseOfTheStateAtTheirRetrace) {
  int checked = 0;
  ChosenFrames frames;
  frames.check = [&](uint64_t retrace, const Image& image) {
    Image atRetrace;
    ScanOut(CurrentState().vga, atRetrace, retrace);
    ASSERT_EQ(image.pixels, atRetrace.pixels) << "retrace " << retrace;
    ++checked;
  };
  const std::vector<std::string> lines = Play(
      [] {
        PhaseCounter = 720;
        EndScreen();
      },
      &frames);
  EXPECT_GE(checked, 1000);
  EXPECT_EQ(checked, std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find(" retrace ") != std::string::npos; }));
}

}  // namespace

namespace {

// A line marked as a repeat is the line above, dot for dot, in every frame
// of the show, however the frames are drawn (all at once, or a few lines at
// a time on a period PC); a 256-colour row's second scan line is marked, the
// scan lines of a text row are not. A frame of the version before is that
// frame, dot for dot: a frame that nothing changed is not drawn again. In a
// frame of a new version, the lines of that version are those that differ
// from the frame before (and hardly any others), and the others keep the
// version they had.
class FrameMarks : public testing::TestWithParam<const char*> {};

class CheckingSink : public FrameSink {
 public:
  void OnRetrace(uint64_t retrace, Ticks, const Image* frame) override {
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->repeats.size(), size_t(frame->height)) << "frame " << retrace;
    int marked = 0;
    for (int y = 0; y < frame->height; ++y) {
      if (!frame->Repeats(y)) continue;
      ++marked;
      ASSERT_GT(y, 0);
      const uint32_t* line = &frame->pixels[size_t(y) * frame->width];
      ASSERT_TRUE(std::equal(line, line + frame->width, line - frame->width)) << "frame " << retrace << " line " << y;
    }
    if (frame->dotsPerPixel == 2) mostMarkedGraphics = std::max(mostMarkedGraphics, marked);
    if (frame->dotsPerPixel == 2 && marked >= kScanLines / 2 - 2) ++doubledGraphics;
    if (frame->dotsPerPixel == 1 && marked == 0) ++unmarkedText;
    ++frames;
    ASSERT_NE(frame->version, 0u);
    if (frame->version == previous.version) {
      ++kept;  // the picture before
      ASSERT_TRUE(frame->pixels == previous.pixels) << "frame " << retrace << " kept its version, not its picture";
    } else {
      CheckLineVersions(*frame);
      previous = *frame;
    }
  }
  void CheckLineVersions(const Image& frame) {
    ASSERT_EQ(frame.lineVersions.size(), size_t(frame.height));
    if (previous.version == 0 || previous.width != frame.width) {
      for (uint64_t v : frame.lineVersions) ASSERT_EQ(v, frame.version);
      return;
    }
    for (int y = 0; y < frame.height; ++y) {
      const size_t at = size_t(y) * size_t(frame.width);
      const bool same = std::equal(&frame.pixels[at], &frame.pixels[at + frame.width], &previous.pixels[at]);
      // A line may be new though its pixels are the same (another row of
      // the same colours); one that differs always is.
      const uint64_t v = frame.lineVersions[size_t(y)];
      if (!same) {
        ASSERT_EQ(v, frame.version) << "frame " << frame.version << " line " << y << " changed";
      } else if (v != frame.version) {
        ASSERT_EQ(v, previous.lineVersions[size_t(y)]) << "line " << y;
      }
      unchangedLines += v != frame.version;
      newButSame += same && v == frame.version;
    }
  }
  int unchangedLines = 0, newButSame = 0;
  int frames = 0, doubledGraphics = 0, mostMarkedGraphics = 0, unmarkedText = 0, kept = 0;
  Image previous;
};

TEST_P(FrameMarks, RepeatsAreTheLineAboveAndAVersionItsPicture) {
  ScratchFolder folder;
  folder.WriteSamplePictures();
  CheckingSink sink;
  std::string console;
  Machine machine{std::make_unique<ShowState>()};
  MachineOnThread bound{machine};
  MachineConfig config;
  config.pc = FindPcProfile(GetParam());
  config.sink = &sink;
  config.seed = 1;
  config.console = &console;
  StartMachine(config);
  EXPECT_EQ(EndStatusOf([] { RunShow(); }), 0);
  EXPECT_GT(sink.frames, 5000);
  EXPECT_GT(sink.doubledGraphics, 1000);    // the rows drawn twice, most of the show
  EXPECT_GE(sink.mostMarkedGraphics, 300);  // stretched rows, drawn more often
  EXPECT_GT(sink.unmarkedText, 500);        // the end screen's scan lines all differ
  EXPECT_GT(sink.kept, 1000);               // still pictures: the title, the pictures shown
  EXPECT_GT(sink.unchangedLines, 10000);    // the wipes' rows not yet reached, the pulse's other colours
  EXPECT_LT(sink.newButSame, sink.unchangedLines / 100);
}

INSTANTIATE_TEST_SUITE_P(Pcs, FrameMarks, testing::Values("instant", "386sx-16"));

}  // namespace
