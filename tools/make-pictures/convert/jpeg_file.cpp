// JPEG images through libjpeg-turbo's TurboJPEG interface.
#include <turbojpeg.h>

#include <memory>

#include "convert/image_file.h"

namespace {

// Whether the file has Adobe's APP14 marker before its image data. Adobe's
// programs, which write most CMYK JPEGs, store the inks inverted (255: no
// ink) and say so with this marker; image viewers read them so.
bool HasAdobeMarker(const std::vector<uint8_t>& file) {
  size_t at = 2;  // after the start of image
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const uint8_t marker = file[at + 1];
    if (marker == 0xDA) break;  // the image data
    const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    if (marker == 0xEE && length >= 7 && at + 9 <= file.size() &&
        std::equal(file.begin() + at + 4, file.begin() + at + 9, "Adobe")) {
      return true;
    }
    at += 2 + length;
  }
  return false;
}

// Ink to light: each of cyan, magenta and yellow takes its share of red,
// green and blue, and black of all three.
void CmykToRgba(const std::vector<uint8_t>& cmyk, bool inverted, RgbaImage& image) {
  for (size_t i = 0; i < cmyk.size() / 4; ++i) {
    auto light = [&](int component) { return inverted ? cmyk[4 * i + component] : 255 - cmyk[4 * i + component]; };
    const int black = light(3);
    for (int c = 0; c < 3; ++c) image.rgba[4 * i + c] = uint8_t((light(c) * black + 127) / 255);
  }
}

}  // namespace

RgbaImage ReadJpeg(const std::vector<uint8_t>& file, const std::string& name) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  if (!handle) throw ImageError{kUnusable, name + ": cannot start the JPEG decoder"};
  auto fail = [&] {
    return ImageError{kUnusable, name + ": not a readable JPEG image (" + tjGetErrorStr2(handle.get()) + ")"};
  };
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  auto* bytes = const_cast<unsigned char*>(file.data());
  if (tjDecompressHeader3(handle.get(), bytes, file.size(), &width, &height, &subsampling, &colourspace) != 0) {
    throw fail();
  }
  RgbaImage image = NewImage(width, height, name);
  // Printers' inks (YCCK is CMYK stored as YCbCr and black): decoded to CMYK, turned into light here.
  const bool inks = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
  std::vector<uint8_t> cmyk(inks ? image.rgba.size() : 0);
  // Warnings too: a damaged file is better refused than shown grey in parts.
  if (tjDecompress2(handle.get(), bytes, file.size(), inks ? cmyk.data() : image.rgba.data(), width, 0, height,
                    inks ? TJPF_CMYK : TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0) {
    throw fail();
  }
  if (inks) CmykToRgba(cmyk, HasAdobeMarker(file), image);
  return image;
}
