/*
 * Shows a picture, then uploads the rainbow palette at a new rotation after each retrace.
 */
#include "pictures/cycling_scene.h"

#include "machine/dos/vga_routines.h"
#include "pictures/show_picture.h"
#include "show/state/show_state.h"
#include "text/text_writer.h"

void CyclingScene() {
  ShowPicture("datas2.dat");
  RotationOffset = 0;
  SceneCounter = 0;
  do {
    ++SceneCounter;
    WaitForRetrace();
    UploadRotatedPalette(uint8_t(RotationOffset - 1), RainbowPalette);
    DrawTextAt(1, 1, 100, 200, "DRAVO");
    DrawTextAt(7, 1, 110, 210, "1200");
    // The byte wraps from 0 to 255, so the colours repeat every 256 frames.
    --RotationOffset;
  } while (SceneCounter != 1000);
}
