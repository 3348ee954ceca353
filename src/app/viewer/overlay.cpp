/*
 * Paints the viewer's overlays into a caller's pixel buffer, given the picture's rectangle and a
 * description of what to show. Everything is reduced to filled rectangles, down to the dots of the
 * letters, so clipping and blending happen in one place. Positions come from the shared layout
 * functions, and the pointer's hit test uses the same seek bar rectangle as the painting, so what
 * is clicked matches what is drawn. Nothing is kept between calls: each one paints the whole set
 * again, later overlays covering earlier ones.
 */
#include "app/viewer/overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "machine/state/fonts.h"
#include "machine/state/pc_profiles.h"

namespace {

// Colours are 0xAARRGGBB; the panels and the bar's background are translucent, the rest opaque.
constexpr uint32_t kText = 0xFFF0F0F0, kDim = 0xFFA0A0A0, kPanel = 0xE0101018;
constexpr uint32_t kBarBack = 0xA0303030, kBarPlayed = 0xFFE0A030, kMark = 0xFFFFFFFF, kClipMark = 0xFF40C8FF;

// `colour` with its alpha scaled by `opacity` (0..1).
uint32_t Faded(uint32_t colour, double opacity) {
  // Scales the colour's own alpha instead of replacing it: a panel's 0xE0 (224) at opacity 0.5
  // becomes 112.
  const uint32_t alpha = uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * double(colour >> 24)));
  return alpha << 24 | (colour & 0xFFFFFF);
}

// Over `under`, `colour` (0xAARRGGBB) at its alpha.
uint32_t Over(uint32_t colour, uint32_t under) {
  const uint32_t a = colour >> 24, b = 255 - a;
  // Red and blue are blended in one multiplication. The weights add up to 255, so a channel
  // reaches at most 255 * 255 + 128 = 65153, which fits its 16 bits and cannot carry into its
  // neighbour.
  const uint32_t rb = ((colour & 0xFF00FF) * a + (under & 0xFF00FF) * b + 0x800080) >> 8 & 0xFF00FF;
  const uint32_t g = ((colour & 0xFF00) * a + (under & 0xFF00) * b + 0x8000) >> 8 & 0xFF00;
  return rb | g;
}

class Painter {
 public:
  explicit Painter(const Canvas& canvas) : canvas_(canvas) {}

  // Clips to the canvas, so callers may pass rectangles that are partly or wholly outside; an
  // empty one paints nothing.
  void Fill(Rect r, uint32_t colour) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, canvas_.width);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, canvas_.height);
    // Opaque colours skip the blend, which is faster and exact: the shift divides by 256, so white
    // at alpha 255 would come out as 254.
    const bool mix = canvas_.blend && colour >> 24 != 255;
    // A blending canvas gets plain RGB. Otherwise the colour is stored with its alpha, replacing
    // what was there, so overlapping translucent panels do not add up.
    const uint32_t solid = canvas_.blend ? colour & 0xFFFFFF : colour;
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = canvas_.pixels + size_t(y) * canvas_.pitch;
      for (int x = x0; x < x1; ++x) row[x] = mix ? Over(colour, row[x]) : solid;
    }
  }

  void Text(int x, int y, const std::string& text, uint32_t colour, const TextFont& font) {
    const int s = font.scale;
    // Unsigned, so that a character code above 127 indexes the upper half of the font and not
    // memory before it.
    for (unsigned char c : text) {
      for (int row = 0; row < font.rows; ++row) {
        const uint8_t bits = font.rows == 16 ? kFont8x16[c][row] : kFont8x8[c][row];
        for (int d = 0; d < 8; ++d) {
          // The highest bit is the leftmost dot, and each dot becomes a square of `s` pixels.
          if (bits & (0x80 >> d)) Fill({x + d * s, y + row * s, s, s}, colour);
        }
      }
      x += font.Advance();
    }
  }

  // Text on a panel of its own, `pad` around it.
  void Label(int x, int y, const std::string& text, const TextFont& font, int pad, double opacity = 1) {
    Fill({x, y, int(text.size()) * font.Advance() + 2 * pad, font.rows * font.scale + 2 * pad}, Faded(kPanel, opacity));
    Text(x + pad, y + pad, text, Faded(kText, opacity), font);
  }

 private:
  // A reference, so the canvas has to outlive the painter.
  const Canvas& canvas_;
};

void PaintInspector(Painter& paint, const Canvas& canvas, const Rect& picture, const ViewerOverlays& o) {
  const InspectorLayout l = LayOutInspector({0, 0, canvas.width, canvas.height}, picture, o.inspector);
  paint.Fill(l.panel, kPanel);
  int y = l.panel.y + l.pad;
  for (const std::string& text : o.inspector) {
    paint.Text(l.panel.x + l.pad, y, text, kText, l.font);
    y += l.font.Line();
  }
  y += l.pad;
  for (int i = 0; i < 256; ++i) {
    // Sixteen swatches a row: colour 37 goes to column 5 of row 2. The DAC colours carry no alpha,
    // so it is set here to make them opaque.
    paint.Fill({l.panel.x + l.pad + (i % 16) * l.swatch, y + (i / 16) * l.swatch, l.swatch, l.swatch},
               0xFF000000u | o.colours[size_t(i)]);
  }
}

// The other PCs than `pc`, by name.
std::string OtherPcs(const std::string& pc) {
  std::string others;
  // The added comma ends the last name like the others, so the loop needs no case for it: "a,b,c"
  // without "b" gives "a, c".
  const std::string names = PcProfileNames(",") + ",";
  for (size_t at = 0, end; (end = names.find(',', at)) != std::string::npos; at = end + 1) {
    const std::string name = names.substr(at, end - at);
    if (name != pc) others += (others.empty() ? "" : ", ") + name;
  }
  return others;
}

// The keys, and after them the PC the show plays on and the others it may.
void PaintHelp(Painter& paint, const Rect& picture, const ViewerOverlays& o) {
  const std::string title = "Keys";
  std::vector<HelpRow> more;
  // This row goes to the layout with the keys, so that the panel is sized for it too.
  if (!o.pc.empty()) more.push_back({o.pcChoice, o.pc + " (or " + OtherPcs(o.pc) + ")"});
  const HelpLayout help = LayOutHelp(picture, title, more);
  const TextFont& font = help.font;
  paint.Fill(help.panel, kPanel);
  int y = help.panel.y + help.pad;
  // The layout decides whether there is a title; when there is, it takes two lines, the second
  // left blank.
  if (help.title) {
    paint.Text(help.panel.x + help.pad, y, title, kText, font);
    y += 2 * font.Line();
  }
  for (const HelpRow& row : help.rows) {
    paint.Text(help.panel.x + help.pad, y, row.keys, kDim, font);
    paint.Text(help.panel.x + help.pad + help.keyColumns * font.Advance(), y, row.what, kText, font);
    y += font.Line();
  }
}

// The bar, its scene marks, the time over its left end with the paused mark
// before it, and the time under the pointer over the pointer.
void PaintSeekBar(Painter& paint, const Rect& picture, const ViewerOverlays& o) {
  const Rect bar = SeekBar(picture);
  paint.Fill(bar, kBarBack);
  paint.Fill({bar.x, bar.y, int(bar.width * std::clamp(o.position, 0.0, 1.0)), bar.height}, kBarPlayed);
  for (double mark : o.marks) {
    // Centred on the bar and twice its height: for a bar 8 high, the mark starts 4 above it and
    // ends 4 below.
    paint.Fill({bar.x + int(bar.width * mark), bar.y - bar.height / 2, std::max(2, bar.height / 3), bar.height * 2},
               kMark);
  }
  // The clip: its in and out marks, taller than the scenes', joined under the bar.
  const int clipWidth = std::max(2, bar.height / 2);
  const auto at = [&](double mark) { return bar.x + int(bar.width * std::clamp(mark, 0.0, 1.0)); };
  // A negative value means the mark is not set, and the joining strip needs both. Taking the
  // smaller and larger position lets it paint even when the out mark lies before the in mark.
  if (o.clipIn >= 0 && o.clipOut >= 0) {
    const int from = std::min(at(o.clipIn), at(o.clipOut)), to = std::max(at(o.clipIn), at(o.clipOut));
    // Marks extend to the right of their position, so the strip is one mark wider than the
    // distance, to reach the outer edge of the last.
    paint.Fill({from, bar.y + bar.height, to - from + clipWidth, std::max(2, bar.height / 3)}, kClipMark);
  }
  for (double mark : {o.clipIn, o.clipOut}) {
    if (mark >= 0) paint.Fill({at(mark), bar.y - bar.height, clipWidth, bar.height * 3}, kClipMark);
  }
  const TextFont font = FontFor(picture);
  const int pad = 2 * font.scale, labelHeight = font.rows * font.scale + 2 * pad;
  const int y = bar.y - bar.height - labelHeight;
  int x = bar.x;
  if (o.pausedMark) {
    // Two strokes with a gap of the same width make up the 3 * w: a label 20 high gives strokes 5
    // wide.
    const int h = labelHeight, w = std::max(2, h / 4);
    paint.Fill({x, y, 3 * w + 2 * pad, h}, kPanel);
    paint.Fill({x + pad, y + pad, w, h - 2 * pad}, kText);
    paint.Fill({x + pad + 2 * w, y + pad, w, h - 2 * pad}, kText);
    x += 3 * w + 2 * pad + font.Advance();
  }
  paint.Label(x, y, o.time, font, pad);
  if (o.hover >= 0 && !o.hoverTime.empty()) {
    const int width = int(o.hoverTime.size()) * font.Advance() + 2 * pad;
    // Centred on the pointer, then held inside the bar: with the bar at 10, a label 40 wide and
    // the pointer at the left end, -10 becomes 10.
    const int at = std::clamp(bar.x + int(bar.width * o.hover) - width / 2, bar.x, bar.x + bar.width - width);
    paint.Label(at, y - labelHeight - pad, o.hoverTime, font, pad);
  }
}

// On the row of the seek bar's time, at its right end, when it fits there
// beside the time; else wrapped to the bar's width, above that row.
void PaintMessage(Painter& paint, const Rect& picture, const ViewerOverlays& o) {
  const TextFont font = FontFor(picture);
  const Rect bar = SeekBar(picture);
  const int pad = 2 * font.scale, rowBottom = bar.y - bar.height;
  // Reserves room for the time with four spare columns and the padding, and two columns more for
  // the paused mark. It has to allow for what the seek bar paints on this row, or a one-row
  // message would cover it.
  const int timeWidth = (int(o.time.size()) + 4) * font.Advance() + 4 * pad + (o.pausedMark ? 2 * font.Advance() : 0);
  const int besideTime = (bar.width - timeWidth - 2 * pad) / font.Advance();
  const bool oneRow = int(o.message.size()) <= besideTime;
  const std::vector<std::string> lines =
      oneRow ? std::vector<std::string>{o.message} : Wrap(o.message, (bar.width - 2 * pad) / font.Advance());
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int width = int(longest) * font.Advance() + 2 * pad, height = int(lines.size()) * font.Line() + 2 * pad;
  // A wrapped message ends above the time's label, whose height is the text plus two pads; the
  // third pad is the gap between them.
  const int bottom = oneRow ? rowBottom : rowBottom - font.rows * font.scale - 3 * pad;
  // Aligned to the bar's right end; a message too tall for the space starts at the picture's top
  // and runs down from there.
  const Rect panel{bar.x + bar.width - width, std::max(picture.y, bottom - height), width, height};
  paint.Fill(panel, kPanel);
  for (size_t i = 0; i < lines.size(); ++i) {
    paint.Text(panel.x + pad, panel.y + pad + int(i) * font.Line(), lines[i], kText, font);
  }
}

// The hint at the start, centred on the row of the seek bar's time.
void PaintHint(Painter& paint, const Rect& picture, const ViewerOverlays& o) {
  const TextFont font = FontFor(picture);
  const Rect bar = SeekBar(picture);
  const int pad = 2 * font.scale, labelHeight = font.rows * font.scale + 2 * pad;
  // Cut to the columns that fit. The lower bound of 0 matters because a negative count would
  // convert to a huge size and cut nothing.
  const std::string text = o.hint.substr(0, size_t(std::max(0, (bar.width - 2 * pad) / font.Advance())));
  const int width = int(text.size()) * font.Advance() + 2 * pad;
  paint.Label(bar.x + (bar.width - width) / 2, bar.y - bar.height - labelHeight, text, font, pad, o.hintOpacity);
}

}  // namespace

// The order is the stacking: the time's label covers the hint where they meet, and the help lies
// over everything else.
void PaintOverlays(const Canvas& canvas, const Rect& picture, const ViewerOverlays& overlays) {
  Painter paint(canvas);
  if (!overlays.hint.empty()) PaintHint(paint, picture, overlays);
  if (overlays.seekBar) PaintSeekBar(paint, picture, overlays);
  if (!overlays.message.empty()) PaintMessage(paint, picture, overlays);
  if (!overlays.inspector.empty()) PaintInspector(paint, canvas, picture, overlays);
  if (overlays.help) PaintHelp(paint, picture, overlays);
}

std::optional<double> SeekBarFraction(const Rect& picture, int x, int y) {
  const Rect bar = SeekBar(picture);
  // A little taller than it looks, to be easy to hit.
  if (x < bar.x || x >= bar.x + bar.width || y < bar.y - 2 * bar.height || y >= bar.y + 3 * bar.height) {
    return std::nullopt;
  }
  return SeekBarFractionAt(picture, x);
}

double SeekBarFractionAt(const Rect& picture, int x) {
  const Rect bar = SeekBar(picture);
  // Divides by the width less one so that the last pixel gives exactly 1: in a bar 101 wide at 10,
  // x = 110 gives 100 / 100. Positions beyond either end give 0 or 1, and the lower bound of 1
  // keeps a tiny bar from dividing by zero.
  return std::clamp(double(x - bar.x) / double(std::max(1, bar.width - 1)), 0.0, 1.0);
}
