/*
 * Turns the picture's rectangle into rectangles, text sizes and wrapped rows for the seek bar, the
 * help and the inspector, and paints nothing. Help and inspector work by trial: each lays itself
 * out complete, starting from the font that suits the picture's height, and the first layout that
 * fits is taken, else the last one tried. The help's text has to be wrapped before its panel can
 * be measured, since the rows decide the height. No state is kept between calls.
 */
#include "app/viewer/overlay_layout.h"

#include <algorithm>

#include "app/viewer/actions.h"

TextFont FontFor(const Rect& picture) {
  // Below 480 pixels the 8-row font is used; from there the 16-row one, whose dots grow by whole
  // steps: 480 to 1199 gives scale 1, 1200 gives 2.
  if (picture.height < 480) return {8, 1, 2};
  return {16, std::max(1, picture.height / 600), 2};
}

std::vector<std::string> Wrap(const std::string& text, int columns) {
  columns = std::max(1, columns);
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // The cut leaves the word's tail to be joined with what follows: "abcdefgh ij" at 3 columns
    // gives "abc", "def", "gh", "ij".
    while (int(word.size()) > columns) {  // a word longer than a line is cut
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, size_t(columns)));
      word.erase(0, size_t(columns));
    }
    if (!line.empty() && int(line.size() + 1 + word.size()) > columns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // Empty text still gives one empty line, so callers can count on at least one row.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

Rect SeekBar(const Rect& picture) {
  // A 640 x 480 picture gets a bar 5 high with a margin of 10: x 10, y 465, width 620.
  const int height = std::max(4, picture.height / 90);
  const int margin = std::max(4, picture.width / 60);
  return {picture.x + margin, picture.y + picture.height - margin - height, picture.width - 2 * margin, height};
}

namespace {

HelpLayout HelpIn(const Rect& picture, TextFont font, const std::string* title, const std::vector<HelpRow>& entries) {
  HelpLayout help;
  help.font = font;
  help.title = title != nullptr;
  help.pad = 6 * font.scale;
  const int columns = (picture.width - 2 * help.pad) / font.Advance();
  size_t longestKeys = 0, longestWhat = 0;
  for (const HelpRow& entry : entries) {
    longestKeys = std::max(longestKeys, entry.keys.size());
    longestWhat = std::max(longestWhat, entry.what.size());
  }
  // The keys' column takes what it needs, up to a third of the room.
  help.keyColumns = std::min(int(longestKeys) + 2, std::max(8, columns / 3));
  const int whatColumns = std::min(int(longestWhat), columns - help.keyColumns);
  for (const HelpRow& entry : entries) {
    // Wrapping one column short of the keys' column keeps a blank between the keys and their
    // meaning.
    const std::vector<std::string> keys = Wrap(entry.keys, help.keyColumns - 1);
    const std::vector<std::string> what = Wrap(entry.what, whatColumns);
    for (size_t row = 0; row < std::max(keys.size(), what.size()); ++row) {
      help.rows.push_back({row < keys.size() ? keys[row] : "", row < what.size() ? what[row] : ""});
    }
  }
  // The title is not wrapped: a long one widens the panel, which may then fail the fit and lead to
  // a layout without it.
  const int titleColumns = title ? int(title->size()) : 0;
  const int width = std::max(help.keyColumns + whatColumns, titleColumns) * font.Advance() + 2 * help.pad;
  const int height = (int(help.rows.size()) + (title ? 2 : 0)) * font.Line() + 2 * help.pad;
  help.panel = {picture.x + (picture.width - width) / 2, picture.y + (picture.height - height) / 2, width, height};
  return help;
}

}  // namespace

HelpLayout LayOutHelp(const Rect& picture, const std::string& title, const std::vector<HelpRow>& more) {
  std::vector<HelpRow> entries;
  for (int i = 0; i < kViewerKeyCount; ++i) entries.push_back({kViewerKeys[i].keys, kViewerKeys[i].what});
  entries.insert(entries.end(), more.begin(), more.end());
  const TextFont font = FontFor(picture);
  // From the most generous to the most compact; the first that fits.
  const HelpLayout tries[] = {HelpIn(picture, font, &title, entries), HelpIn(picture, {8, 1, 2}, &title, entries),
                              HelpIn(picture, {8, 1, 1}, nullptr, entries), HelpIn(picture, {8, 1, 0}, nullptr, entries)};
  for (const HelpLayout& help : tries) {
    if (picture.Contains(help.panel)) return help;
  }
  // Nothing fitted, so the most compact layout is returned although it reaches outside the
  // picture.
  return tries[std::size(tries) - 1];
}

InspectorLayout LayOutInspector(const Rect& canvas, const Rect& picture, const std::vector<std::string>& lines) {
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  InspectorLayout best;
  for (const TextFont font : {FontFor(picture), TextFont{8, 1, 2}}) {
    InspectorLayout l;
    l.font = font;
    l.pad = 6 * font.scale;
    const int text = int(lines.size()) * font.Line();
    // Five pads are taken off though the panel holds three: the other two are the gaps above and
    // below it. With 480 pixels, ten lines of 18 and a pad of 6, (480 - 180 - 30) / 16 is 16, held
    // to 8.
    l.swatch = std::clamp((picture.height - text - 5 * l.pad) / 16, 2, 8 * font.scale);
    const int width = std::max(int(longest) * font.Advance(), 16 * l.swatch) + 2 * l.pad;
    const int height = text + 16 * l.swatch + 3 * l.pad;
    // In the bar beside the picture when it is wide enough, else over its top left.
    const bool beside = picture.x >= width;
    l.panel = {beside ? (picture.x - width) / 2 : picture.x + l.pad, picture.y + l.pad, width, height};
    best = l;
    // The sides are checked against the canvas, as the panel may lie in the bar beside the
    // picture, but the bottom against the picture.
    if (canvas.Contains(l.panel) && l.panel.y + l.panel.height <= picture.y + picture.height) break;
  }
  return best;
}
