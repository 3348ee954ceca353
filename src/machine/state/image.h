// A picture as the monitor shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as 0x00RRGGBB, `width` dots a line. Both modes fill a 4:3 screen;
// in the 256-colour mode each pixel is two identical dots, so `dotsPerPixel`
// is 2 and the picture is width / 2 pixels wide.
//
// A 256-colour frame may instead be kept as what the machine drew it from,
// for a sink that takes it so (see FrameSink): `pixels` is then empty, and
// each line that is not a repeat is its PixelWidth() colour indices in the
// 256 colours it was drawn in. Such an image is Indexed().
struct Image {
  int width = 0, height = 0;
  int dotsPerPixel = 1;
  std::vector<uint32_t> pixels;
  // One a line, when known: 1 where the line was drawn as the one above (the
  // next scan line of a 256-colour row, a blanked line), so that the picture
  // is its distinct lines and a repeat count, and no one need compare lines
  // to find it. A 0 says nothing: the lines may still be equal.
  std::vector<uint8_t> repeats;
  // Changes whenever the machine draws the picture anew, from any machine
  // in the process: a frame of the same version is the same picture. 0:
  // unknown.
  uint64_t version = 0;
  // One a line, in a frame the machine delivered: the version of the frame
  // that last changed the line (lines unchanged since the frame before keep
  // its number). Empty: unknown.
  std::vector<uint64_t> lineVersions{};
  // Indexed: PixelWidth() bytes a line, set for the lines that do not repeat
  // the one above; each line's colour table, the tables' 256 colours each
  // (0x00RRGGBB) one after another in `colours`.
  std::vector<uint8_t> indices{};
  std::vector<uint32_t> lineColours{};
  std::vector<uint32_t> colours{};

  int PixelWidth() const { return width / dotsPerPixel; }
  // Whether line y is marked as a repeat of the line above.
  bool Repeats(int y) const { return size_t(y) < repeats.size() && repeats[size_t(y)]; }
  bool Indexed() const { return !indices.empty(); }
  // Whether there is no picture at all.
  bool Empty() const { return pixels.empty() && indices.empty(); }
  // Indexed: the line that line y repeats (itself when it is not a repeat),
  // its indices and its colours.
  int Head(int y) const {
    while (y > 0 && Repeats(y)) --y;
    return y;
  }
  const uint8_t* IndexLine(int y) const { return &indices[size_t(Head(y)) * size_t(PixelWidth())]; }
  const uint32_t* ColoursOf(int y) const { return &colours[size_t(lineColours[size_t(y)]) * 256]; }
};

// Indexed: line y's PixelWidth() pixels into `out`, each index in its
// line's colours (one dot a pixel).
inline void IndexedLinePixels(const Image& image, int y, uint32_t* out) {
  const uint8_t* indices = image.IndexLine(y);
  const uint32_t* colours = image.ColoursOf(y);
  // The width read once: `out` might alias the image, so it would be read
  // again (and divided) at every pixel.
  const int width = image.PixelWidth();
  for (int p = 0; p < width; ++p) out[p] = colours[indices[p]];
}

// Line y of an image, as 0x00RRGGBB dots (width of them): the image's own
// when it is not indexed, else made into `line`.
inline const uint32_t* RgbLine(const Image& image, int y, uint32_t* line) {
  if (!image.Indexed()) return &image.pixels[size_t(y) * size_t(image.width)];
  const uint8_t* indices = image.IndexLine(y);
  const uint32_t* colours = image.ColoursOf(y);
  const int dots = image.dotsPerPixel, pixels = image.PixelWidth();
  for (int p = 0; p < pixels; ++p) {
    for (int d = 0; d < dots; ++d) line[p * dots + d] = colours[indices[p]];
  }
  return line;
}
