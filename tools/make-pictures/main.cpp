// Writes the demo's three pictures as BMP files into a directory.
#include <cstdio>
#include <filesystem>

#include "atomic_write.h"
#include "bmp_writer.h"
#include "pictures.h"

namespace {

// Exit statuses from BSD sysexits.
constexpr int kExitUsage = 64;
constexpr int kExitCantCreate = 73;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures DIR\n");
    return kExitUsage;
  }
  const std::filesystem::path dir = argv[1];
  for (const PictureFile& file : kPictureFiles) {
    const std::filesystem::path path = dir / file.name;
    if (std::error_code error = WriteFileAtomically(path, EncodeBmp(file.make()))) {
      std::fprintf(stderr, "make-pictures: cannot write %s: %s\n", path.c_str(), error.message().c_str());
      return kExitCantCreate;
    }
  }
  return 0;
}
