/*
 * Builds the palette and the plasma once; after that each frame changes only the DAC and the text.
 * The plasma has to come before the text, because it keeps edge pixels that are already nonzero.
 */
#include "effects/title_scene.h"

#include "effects/plasma.h"
#include "effects/rainbow_palette.h"
#include "machine/dos/vga_routines.h"
#include "show/state/show_state.h"
#include "text/text_writer.h"

// Row 8 steps two columns a letter; row 10 passes over columns 23 and 24, which parts the two
// words.
void DrawTitleText() {
  DrawTextAt(16, 5, 200, 100, "ZORVANT");
  DrawTextAt(12, 8, 110, 201, "P");
  DrawTextAt(14, 8, 120, 202, "R");
  DrawTextAt(16, 8, 130, 203, "E");
  DrawTextAt(18, 8, 140, 204, "S");
  DrawTextAt(20, 8, 150, 205, "E");
  DrawTextAt(22, 8, 160, 206, "N");
  DrawTextAt(24, 8, 170, 207, "T");
  DrawTextAt(26, 8, 180, 208, "S");
  DrawTextAt(6, 10, 50, 25, "DEMO");
  DrawTextAt(11, 10, 25, 50, "CALLED:");
  DrawTextAt(20, 10, 200, 100, "m");
  DrawTextAt(21, 10, 204, 104, "u");
  DrawTextAt(22, 10, 207, 107, "d");
  DrawTextAt(25, 10, 207, 107, "p");
  DrawTextAt(26, 10, 206, 106, "i");
  DrawTextAt(27, 10, 205, 105, "n");
  DrawTextAt(28, 10, 204, 104, "w");
  DrawTextAt(29, 10, 203, 103, "h");
  DrawTextAt(30, 10, 202, 102, "e");
  DrawTextAt(31, 10, 201, 101, "e");
  DrawTextAt(32, 10, 200, 100, "l");
  DrawTextAt(33, 10, 50, 100, ".");
}

void TitleScene() {
  BuildRainbowPalette();
  DrawPlasma(1, 1, 319, 199);
  RotationOffset = 0;
  do {
    WaitForRetrace();
    UploadRotatedPalette(RotationOffset, RainbowPalette);
    ++RotationOffset;
    DrawTitleText();
    // The counter is not reset here: entered at 25, the scene runs 275 frames.
    ++SceneCounter;
  } while (SceneCounter != 300);
}
