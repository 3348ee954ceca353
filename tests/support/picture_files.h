// Picture files made by the tests themselves, and a scratch folder to run in.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// A 320x200 8-bit BMP: colour table entry i from colour(i) as {red, green, blue},
// pixel (x, y) (y = 0 the top row) from pixel(x, y); the file stores rows bottom up.
struct BmpColour {
  uint8_t red, green, blue;
};
std::string MakeBmp(const std::function<BmpColour(int)>& colour, const std::function<uint8_t(int, int)>& pixel);
// Three distinct pictures good for any scene.
std::string SamplePicture(int n);

void WriteFile(const std::string& path, const std::string& bytes);

// Creates an empty temporary folder and makes it the current directory for
// the test's lifetime.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  // datas1.dat .. datas3.dat from SamplePicture.
  void WriteSamplePictures();

 private:
  std::string path_, previous_;
};
