/*
 * Loads a picture file straight into video memory, turns it upright and then uploads its colours.
 * The file is read strictly in order, so each stage must consume exactly its own bytes for the
 * next to start in the right place. PicturePalette carries the colours from LoadPicture to
 * UploadPicturePalette; until that upload the pixels show in the DAC's earlier colours.
 */
#include "pictures/show_picture.h"

#include <utility>

#include "machine/clock/work_time.h"
#include "machine/devices/bios.h"
#include "machine/dos/byte_reader.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "show/state/show_state.h"

namespace {

// Where the run-time error report says a failure happened.
constexpr uint16_t kCodeSegment = 0x0000;
// The file's header, before its colour table: read and ignored.
constexpr int kHeaderBytes = 54;
constexpr uint16_t kOpenSite = 0x0A3C, kHeaderSite = 0x0A67, kPaletteSite = 0x0A9E, kPixelSite = 0x0B14;

// A nonzero code, from a short file for instance, goes to the run-time error stop with the site of
// the read that failed.
uint8_t ReadOrStop(ByteReader& file, uint16_t site) {
  uint8_t value = 0;
  if (uint16_t code = file.Read(value)) StopWithRunError(code, kCodeSegment, site);
  return value;
}

}  // namespace

void LoadPicture(const std::string& name) {
  ByteReader file;
  if (uint16_t code = file.Open(name)) StopWithRunError(code, kCodeSegment, kOpenSite);
  for (int i = 0; i < kHeaderBytes; ++i) ReadOrStop(file, kHeaderSite);
  for (int i = 0; i < 256; ++i) {
    uint8_t blue = ReadOrStop(file, kPaletteSite);
    uint8_t green = ReadOrStop(file, kPaletteSite);
    uint8_t red = ReadOrStop(file, kPaletteSite);
    // The entry's fourth byte is unused but must be read to reach the next entry.
    ReadOrStop(file, kPaletteSite);
    SpendWork(Work::kPaletteEntry);
    // Scales 8-bit colour to the DAC's six bits, 255 becoming 63, and turns the file's blue-first
    // order into red first.
    PicturePalette[3 * i] = red / 4;
    PicturePalette[3 * i + 1] = green / 4;
    PicturePalette[3 * i + 2] = blue / 4;
  }
  GraphicsMemory& screen = VideoMemory();
  for (int k = 0; k < kScreenBytes; ++k) {
    const uint8_t pixel = ReadOrStop(file, kPixelSite);
    SpendWork(Work::kPicturePixel);
    screen[k] = pixel;
  }
}

void FlipPicture() {
  GraphicsMemory& screen = VideoMemory();
  // Half the rows are enough, row 0 changing with 199 and row 99 with 100; going through all 200
  // would swap everything back.
  for (int r = 0; r < kScreenHeight / 2; ++r) {
    for (int c = 0; c < kScreenWidth; ++c) {
      SpendWork(Work::kPixelExchange);
      std::swap(screen[r * kScreenWidth + c], screen[(kScreenHeight - 1 - r) * kScreenWidth + c]);
    }
  }
}

void UploadPicturePalette() {
  for (int i = 0; i < 256; ++i)
    SetDacEntry(uint8_t(i), PicturePalette[3 * i], PicturePalette[3 * i + 1], PicturePalette[3 * i + 2]);
}

void ShowPicture(const std::string& name) {
  SetVideoMode(kMode320x200x256);
  LoadPicture(name);
  FlipPicture();
  UploadPicturePalette();
  WaitMilliseconds(1000);
}
