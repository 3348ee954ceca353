#pragma once

// Fills RainbowPalette with three half-sine humps, one a colour channel, 85
// entries apart; leaves PhaseCounter at 170.
void BuildRainbowPalette();
