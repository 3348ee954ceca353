#include "effects/rainbow_palette.h"

#include <cmath>
#include <numbers>

#include "machine/clock/work_time.h"
#include "machine/dos/runtime.h"
#include "show/state/show_state.h"

namespace {

uint8_t Hump(int16_t i) {
  SpendWork(Work::kRealValue);
  return uint8_t(RoundHalfAway(std::sin(double(i) / 170 * std::numbers::pi) * 63));
}

}  // namespace

// The three passes write bytes of different residues mod 3, so none is
// written twice; the 258 bytes no pass reaches keep the zero of program start.
void BuildRainbowPalette() {
  for (PhaseCounter = 1; PhaseCounter <= 170; ++PhaseCounter) RainbowPalette[3 * PhaseCounter] = Hump(PhaseCounter);
  for (PhaseCounter = 1; PhaseCounter <= 170; ++PhaseCounter)
    RainbowPalette[3 * PhaseCounter + 256] = Hump(PhaseCounter);
  for (PhaseCounter = 1; PhaseCounter <= 170; ++PhaseCounter) {
    RainbowPalette[(3 * PhaseCounter + 512) % 768] = Hump(PhaseCounter);
  }
  PhaseCounter = 170;
}
