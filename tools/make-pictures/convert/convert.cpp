/*
 * Takes an image from file to indexed picture: it is loaded, fitted over a background colour,
 * quantized and then renumbered so that entry 0 suits the scene. Colours that must survive
 * quantizing are gathered first, because they are looked up afterwards by exact value. The entry
 * numbers found that way hold only until the palette is reordered, so the summary reads its
 * figures after that step.
 */
#include "convert/convert.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "convert/fit_image.h"
#include "convert/hue_band.h"
#include "convert/image_file.h"
#include "convert/palette_order.h"
#include "convert/quantize.h"

namespace {

std::string Hex(Rgb c) {
  // Room for the hash, six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

bool SeeThrough(const RgbaImage& image) {
  // Alpha is the fourth byte of each pixel, so the walk starts at 3; one value below 255 settles
  // it.
  for (size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return true;
  }
  return false;
}

size_t EntryOf(const std::vector<Rgb>& palette, Rgb colour) {
  // A colour that is not in the palette gives palette.size(), which is no valid index.
  return std::find_if(palette.begin(), palette.end(),
                      [&](Rgb c) { return c.r == colour.r && c.g == colour.g && c.b == colour.b; }) -
         palette.begin();
}

// More colours than the pulse picture's palette holds: a photograph, say.
bool MoreColoursThan(const std::vector<Rgb>& pixels, size_t colours) {
  // One flag for each 24-bit colour, so a pixel costs one lookup; #010203 has the key 0x010203.
  std::vector<bool> seen(1 << 24);
  size_t distinct = 0;
  for (Rgb p : pixels) {
    const size_t key = size_t(p.r) << 16 | size_t(p.g) << 8 | p.b;
    if (!seen[key]) {
      seen[key] = true;
      // Stops at the first colour over the limit: with a limit of 255, the 256th distinct colour
      // answers true.
      if (++distinct > colours) return true;
    }
  }
  return false;
}

}  // namespace

Converted ConvertImage(const std::string& path, Scene scene, const ConvertSettings& settings) {
  Converted out;
  const RgbaImage image = LoadImage(path, out.notes);
  const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
  const bool pulse = scene == Scene::kPulse;
  // A pulse colour given for another scene has no effect; the background is then black.
  const Rgb background = pulse && settings.pulseColour ? *settings.pulseColour : Rgb{0, 0, 0};
  const FittedImage fitted = FitToScreen(image, settings.fit, background);
  if (fitted.upscaled && settings.noUpscale) {
    throw ImageError{kUnusable, path + " (" + size + ") is smaller than the screen, and --no-upscale is given"};
  }
  if (fitted.upscaled) out.notes.push_back(path + " (" + size + ") is smaller than the screen: scaled up");
  if (SeeThrough(image)) out.notes.push_back(path + " has see-through parts: put on colour 0, " + Hex(background));

  std::vector<Rgb> fixed;
  // A requested pulse colour is reserved even when no pixel shows the background.
  if (fitted.usesBackground || (pulse && settings.pulseColour)) fixed.push_back(background);
  // A photograph's own colours are too many for one of them to show a pulse:
  // its most common hue band becomes colour 0 as a whole.
  std::vector<Rgb> pixels = fitted.pixels;
  std::optional<HueBand> band;
  // Visible bars or a requested pulse colour already claim colour 0, so a band is sought only when
  // nothing is fixed. The colour count comes last, as it may walk all the pixels.
  if (pulse && fixed.empty() && MoreColoursThan(pixels, 255)) band = MostCommonHueBand(pixels);
  if (band) {
    for (Rgb& p : pixels) {
      // The band is flattened before quantizing, so that it takes up one palette entry instead of
      // many.
      if (InBand(*band, p)) p = band->mean;
    }
    fixed.push_back(band->mean);
  }
  IndexedImage indexed = Quantize(pixels, pulse ? 255 : 256, fixed, settings.dither);
  // With a band, fixed holds its mean and not the background, so this lookup may find nothing. The
  // choice of entry 0 below therefore has to ask for the band first.
  const std::optional<size_t> bars = fixed.empty() ? std::nullopt : std::optional(EntryOf(indexed.palette, background));
  if (scene == Scene::kCycling) {
    // Has to be measured first, because the ordering rewrites the pixels in place.
    const double before = MeanIndexStep(indexed.pixels);
    OrderForCycling(indexed, bars);
    out.summary = "palette ordered for the turning rainbow: mean index step between neighbouring pixels " +
                  Fixed1(MeanIndexStep(indexed.pixels)) + " (" + Fixed1(before) + " unordered)";
  } else {
    const size_t zeroEntry = band ? EntryOf(indexed.palette, band->mean)
                             : bars ? *bars
                             : pulse ? MostCommonDarkEntry(indexed)
                                     : DarkestEntry(indexed.palette);
    MoveToEntry0(indexed, zeroEntry);
    const Rgb zero = indexed.palette[0];
    if (pulse) {
      // Counted after the move, when the pulsing pixels are 0. Of 64000 pixels, 16000 zeros make
      // 25.0 percent.
      const double share = std::count(indexed.pixels.begin(), indexed.pixels.end(), 0) * 100.0 / indexed.pixels.size();
      const std::string which = band ? ", the mean of the picture's most common hue band (" + band->name + ", " +
                                           std::to_string(band->from) + " to " + std::to_string(band->to) +
                                           " degrees), all of which pulses,"
                                     : "";
      out.summary = "colour 0, which pulses red, is " + Hex(zero) + which + " and covers " + Fixed1(share) +
                    "% of the picture";
    } else {
      out.summary = "colour 0, which the wipe after the scene shows, is " + Hex(zero);
    }
  }
  // Entries beyond the quantized palette keep the values they were created with.
  std::copy(indexed.palette.begin(), indexed.palette.end(), out.picture.palette.begin());
  out.picture.pixels = std::move(indexed.pixels);
  return out;
}
