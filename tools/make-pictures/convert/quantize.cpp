// libimagequant chooses the palette and maps the pixels to it.
#include "convert/quantize.h"

#include <libimagequant.h>

#include <map>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Each channel has its own byte, so two keys are equal only for equal colours.
uint32_t Key(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The distinct colours in order of first use, fixed ones first; empty if more than maxColours.
IndexedImage ExactColours(const std::vector<Rgb>& pixels, int maxColours, std::span<const Rgb> fixed) {
  IndexedImage out;
  std::map<uint32_t, uint8_t> index;
  auto add = [&](Rgb c) {
    // The 256th colour gets index 255. With 256 entries the new index would wrap to 0, but
    // try_emplace leaves a colour that is already present untouched, so the wrapped value is
    // dropped.
    auto [at, added] = index.try_emplace(Key(c), uint8_t(out.palette.size()));
    if (added) out.palette.push_back(c);
    return at->second;
  };
  for (Rgb c : fixed) add(c);
  out.pixels.reserve(pixels.size());
  for (Rgb c : pixels) {
    // Only a new colour breaks the limit: pixels that repeat known colours still pass when the
    // palette is full. The empty result tells Quantize to go on to libimagequant.
    if (index.size() == size_t(maxColours) && !index.count(Key(c))) return {};
    out.pixels.push_back(add(c));
  }
  return out;
}

void Check(liq_error error) {
  if (error == LIQ_OUT_OF_MEMORY) throw std::bad_alloc();
  if (error != LIQ_OK) throw std::runtime_error("libimagequant failed with error " + std::to_string(int(error)));
}

// Squared, which is enough for comparing. The channels promote to int, so differences may be
// negative, and the sum is at most 3 * 255 * 255 = 195075.
int Distance(Rgb a, Rgb b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }

// The quantizer keeps fixed colours in its own precision: each is put back
// exactly on the entry nearest to it. Entries that no pixel uses and that
// are not fixed go.
void SnapFixedAndDropUnused(IndexedImage& image, std::span<const Rgb> fixed) {
  std::vector<bool> keep(image.palette.size(), false);
  for (uint8_t p : image.pixels) keep[p] = true;
  for (Rgb c : fixed) {
    size_t nearest = 0;
    for (size_t i = 1; i < image.palette.size(); ++i) {
      if (Distance(image.palette[i], c) < Distance(image.palette[nearest], c)) nearest = i;
    }
    image.palette[nearest] = c;
    keep[nearest] = true;
  }
  std::vector<uint8_t> moved(image.palette.size());
  std::vector<Rgb> palette;
  for (size_t i = 0; i < image.palette.size(); ++i) {
    // The new index is the number of entries kept before this one: keep {1, 0, 1} gives moved {0,
    // 1, 1}. A dropped entry's value is never read, as no pixel uses it.
    moved[i] = uint8_t(palette.size());
    if (keep[i]) palette.push_back(image.palette[i]);
  }
  for (uint8_t& p : image.pixels) p = moved[p];
  image.palette = std::move(palette);
}

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

IndexedImage Quantize(const std::vector<Rgb>& pixels, int maxColours, std::span<const Rgb> fixed, float dither) {
  if (IndexedImage exact = ExactColours(pixels, maxColours, fixed); !exact.pixels.empty()) return exact;

  // The libimagequant image reads this buffer in place, so the buffer is declared first and thus
  // destroyed after the image.
  std::vector<liq_color> rgba(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) rgba[i] = {pixels[i].r, pixels[i].g, pixels[i].b, 255};
  Owned<liq_attr, liq_attr_destroy> attr(liq_attr_create());
  if (!attr) throw std::bad_alloc();
  Check(liq_set_max_colors(attr.get(), maxColours));
  Owned<liq_image, liq_image_destroy> image(
      liq_image_create_rgba(attr.get(), rgba.data(), Picture::kWidth, Picture::kHeight, 0));
  if (!image) throw std::bad_alloc();
  for (Rgb c : fixed) Check(liq_image_add_fixed_color(image.get(), {c.r, c.g, c.b, 255}));
  liq_result* quantized = nullptr;
  Check(liq_image_quantize(image.get(), attr.get(), &quantized));
  Owned<liq_result, liq_result_destroy> result(quantized);
  Check(liq_set_dithering_level(result.get(), dither));

  IndexedImage out;
  out.pixels.resize(pixels.size());
  // Remapping comes before the palette is read, because it may still refine the colours. The
  // palette belongs to the result, so its entries are copied out.
  Check(liq_write_remapped_image(result.get(), image.get(), out.pixels.data(), out.pixels.size()));
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count; ++i) {
    out.palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
  }
  SnapFixedAndDropUnused(out, fixed);
  return out;
}
