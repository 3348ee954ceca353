/*
 * Draws 77 spaces over each of the 26 text rows, 0 to 25, pausing after each.
 */
#include "effects/row_wipe.h"

#include "machine/dos/runtime.h"
#include "show/state/show_state.h"
#include "text/text_writer.h"

void RowWipe() {
  constexpr char kSpaces[] = "                                                                             ";
  static_assert(sizeof kSpaces - 1 == 77);
  for (SceneCounter = 0; SceneCounter <= 25; ++SceneCounter) {
    DrawTextAt(0, uint8_t(SceneCounter), 0, 0, kSpaces);
    WaitMilliseconds(75);
  }
  // The loop ends with 26 in the counter.
  SceneCounter = 25;
}
