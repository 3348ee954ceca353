// JPEG images through libjpeg-turbo's TurboJPEG interface.
#include <turbojpeg.h>

#include <memory>

#include "convert/image_file.h"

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
  if (tjDecompress2(handle.get(), bytes, file.size(), image.rgba.data(), width, 0, height, TJPF_RGBA,
                    TJFLAG_ACCURATEDCT) != 0) {
    throw fail();  // warnings too: a damaged file is better refused than shown grey in parts
  }
  return image;
}
