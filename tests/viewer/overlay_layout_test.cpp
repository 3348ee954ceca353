// The overlays' layout: the help and the inspector fit every window from the
// smallest (320 x 240) up, with every key in them, and text wraps at spaces.
#include "app/viewer/overlay_layout.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/viewer/actions.h"
#include "app/viewer/inspector.h"
#include "app/viewer/overlay.h"
#include "machine/state/pc_profiles.h"
#include "support/test_machine.h"

namespace {

struct WrapCase {
  const char* text;
  int columns;
  std::vector<std::string> lines;
};

TEST(Wrap, BreaksAtSpacesAndCutsOnlyWordsLongerThanALine) {
  const WrapCase cases[] = {
      {"", 10, {""}},
      {"pause / resume", 20, {"pause / resume"}},
      {"pause / resume", 7, {"pause /", "resume"}},
      {"pause / resume", 14, {"pause / resume"}},
      {"screenshot: /a/very/long/path.png", 12, {"screenshot:", "/a/very/long", "/path.png"}},
      {"a b", 1, {"a", "b"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(Wrap(c.text, c.columns), c.lines) << c.text << " in " << c.columns;
}

// The pictures of windows from the smallest the window allows up.
const Rect kPictures[] = {{5, 0, 320, 240},   {0, 0, 400, 300},     {0, 0, 640, 480},
                          {120, 0, 960, 720}, {240, 0, 1440, 1080}, {0, 0, 1920, 1440}};

const std::string kTitle = "Keys";
// The longest the PC's row can be: every PC's name after the current one's.
const std::vector<HelpRow> kPcRow = {{"--pc NAME", "pentium-100 (or " + PcProfileNames(", ") + ")"}};

TEST(HelpLayout, FitsThePictureWithEveryKeyAndThePcsAtEverySize) {
  for (const Rect& picture : kPictures) {
    SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
    const HelpLayout help = LayOutHelp(picture, kTitle, kPcRow);
    EXPECT_TRUE(picture.Contains(help.panel));
    if (help.title) {
      EXPECT_LE(2 * help.pad + int(kTitle.size()) * help.font.Advance(), help.panel.width);
    }
    const int rows = int(help.rows.size()) + (help.title ? 2 : 0);
    EXPECT_LE(rows * help.font.Line() + 2 * help.pad, help.panel.height);
    std::string keys, what;
    for (const HelpRow& row : help.rows) {
      EXPECT_LT(int(row.keys.size()), help.keyColumns) << row.keys;
      EXPECT_LE(help.pad + (help.keyColumns + int(row.what.size())) * help.font.Advance(), help.panel.width)
          << row.what;
      keys += row.keys.empty() ? "" : row.keys + " ";
      what += row.what.empty() ? "" : row.what + " ";
    }
    std::string expectedKeys, expectedWhat;
    for (int i = 0; i < kViewerKeyCount; ++i) {
      expectedKeys += std::string(kViewerKeys[i].keys) + " ";
      expectedWhat += std::string(kViewerKeys[i].what) + " ";
    }
    expectedKeys += kPcRow[0].keys + " ";
    expectedWhat += kPcRow[0].what + " ";
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(what, expectedWhat);
  }
  // Where it fits, the larger font and the title.
  const HelpLayout large = LayOutHelp({120, 0, 960, 720}, kTitle);
  EXPECT_EQ(large.font.rows, 16);
  EXPECT_TRUE(large.title);
}

TEST(InspectorLayout, FitsTheCanvasAndThePicturesHeight) {
  TestMachine machine;  // what the inspector reads
  const std::vector<std::string> lines = InspectorLines(1);
  for (const Rect& picture : kPictures) {
    SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
    const Rect canvas{0, 0, picture.x * 2 + picture.width, picture.height};
    const InspectorLayout l = LayOutInspector(canvas, picture, lines);
    EXPECT_TRUE(canvas.Contains(l.panel));
    EXPECT_LE(l.panel.y + l.panel.height, picture.y + picture.height);
    EXPECT_GE(l.swatch, 2);
  }
  // Beside the picture when the bar there is wide enough.
  const Rect wide{400, 0, 960, 720};
  EXPECT_LE(LayOutInspector({0, 0, 1760, 720}, wide, lines).panel.x + 260, wide.x);
}

// Everything painted at once on the smallest canvas stays on it (the
// sanitizers see any write outside) and leaves the bars around it alone
// only where nothing goes.
TEST(PaintOverlays, EverythingAtOnceOnTheSmallestCanvas) {
  TestMachine machine;  // what the inspector reads
  std::vector<uint32_t> pixels(330 * 240, 0x123456);
  ViewerOverlays o;
  o.seekBar = o.pausedMark = o.help = true;
  o.position = 0.5;
  o.marks = {0.1, 0.9, 1.0};
  o.time = "0:24.9 / 1:20.5";
  o.hover = 1.0;
  o.hoverTime = "1:20.5";
  o.inspector = InspectorLines(1);
  o.message = std::string(300, 'x').append(" the end");
  o.hint = std::string(60, 'h');
  o.hintOpacity = 0.5;
  o.clipIn = 1.0;
  o.clipOut = 0.0;
  o.pc = "instant";
  o.pcChoice = "--pc NAME";
  const Rect picture{5, 0, 320, 240};
  PaintOverlays({pixels.data(), 330, 240, 330, true}, picture, o);
  int changed = 0;
  for (uint32_t p : pixels) changed += p != 0x123456;
  EXPECT_GT(changed, 330 * 240 / 4);
  for (int y = 0; y < 240; ++y) {
    EXPECT_EQ(pixels[size_t(y) * 330], 0x123456u) << "the bar left of the picture, row " << y;
  }
}

TEST(SeekBar, APointOnItIsAFractionAndADragIsClampedToIt) {
  const Rect picture{0, 0, 960, 720};
  const Rect bar = SeekBar(picture);
  EXPECT_EQ(SeekBarFraction(picture, bar.x, bar.y), 0.0);
  EXPECT_EQ(SeekBarFraction(picture, bar.x + bar.width - 1, bar.y), 1.0);
  EXPECT_FALSE(SeekBarFraction(picture, bar.x, 100));
  EXPECT_EQ(SeekBarFractionAt(picture, -50), 0.0);
  EXPECT_EQ(SeekBarFractionAt(picture, 5000), 1.0);
  EXPECT_NEAR(SeekBarFractionAt(picture, bar.x + bar.width / 2), 0.5, 0.01);
}

}  // namespace
