// Where the overlays go on the picture and in which size of text: pure
// arithmetic, so that what fits a small window is testable.
#pragma once
#include <string>
#include <vector>

#include "app/common/picture_fit.h"

// The text mode's 8x16 font or the graphics mode's 8x8, each dot `scale` pixels square.
struct TextFont {
  int rows = 16;
  int scale = 1;
  int gap = 2;  // between lines, in dots
  int Advance() const { return 8 * scale; }
  int Line() const { return (rows + gap) * scale; }
};

// The font for a picture of that size: larger on large pictures, the 8x8 one on small.
TextFont FontFor(const Rect& picture);

// `text` broken at spaces into lines of at most `columns` characters (a
// longer word is cut).
std::vector<std::string> Wrap(const std::string& text, int columns);

Rect SeekBar(const Rect& picture);

// The key list, laid out to fit the picture: both columns wrapped, in the
// smaller font and without its title where the larger does not fit.
struct HelpRow {
  std::string keys, what;  // either may be empty on a continued row
};
struct HelpLayout {
  Rect panel;
  TextFont font;
  int pad = 0;
  bool title = true;   // the title above the list
  int keyColumns = 0;  // the width of the keys' column, in characters
  std::vector<HelpRow> rows;
};
// `more` are rows after the keys, such as how to choose the PC.
HelpLayout LayOutHelp(const Rect& picture, const std::string& title, const std::vector<HelpRow>& more = {});

// The inspector's panel for its lines and the 16 x 16 DAC swatches: beside
// the picture when there is room, else over its top left, in a font and
// swatch size that fit.
struct InspectorLayout {
  Rect panel;
  TextFont font;
  int pad = 0;
  int swatch = 0;
};
InspectorLayout LayOutInspector(const Rect& canvas, const Rect& picture, const std::vector<std::string>& lines);
