// The sample pictures, through the show's own loader, appear upright in their
// own colours.
#include <gtest/gtest.h>

#include "drawings/pictures.h"
#include "picture/bmp_writer.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"
#include "support/picture_files.h"
#include "support/test_machine.h"

namespace {

TEST(SamplePictures, ShowUprightInTheirOwnColours) {
  TestMachine machine;
  ScratchFolder folder;
  for (const PictureFile& file : kBuiltInPictures) {
    Picture picture = file.make();
    std::vector<uint8_t> bytes = EncodeBmp(picture);
    WriteFile(file.name, std::string(bytes.begin(), bytes.end()));
    // One machine serves every picture, so the state is cleared before each load.
    ClearShowState();
    ShowPicture(file.name);
    const VgaState& vga = CurrentState().vga;
    // Pixels are matched in storage order from the screen's first byte, which catches rows left in
    // the file's bottom-up order.
    ASSERT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), vga.graphics.begin())) << file.name;
    for (int i = 0; i < 256; ++i) {
      const Rgb& c = picture.palette[i];
      // The DAC holds six bits per colour, so 255 becomes 63 and 130 becomes 32.
      ASSERT_EQ(vga.dac[i], (std::array<uint8_t, 3>{uint8_t(c.r / 4), uint8_t(c.g / 4), uint8_t(c.b / 4)}))
          << file.name;
    }
  }
}

}  // namespace
