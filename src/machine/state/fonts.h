// The character generator's fonts, in code page 437 order, generated at build
// time from Debian's VGA console fonts.
#pragma once
#include <cstdint>

extern const uint8_t kFont8x8[256][8];    // the 256-colour mode's character service
extern const uint8_t kFont8x16[256][16];  // the 80x25 text mode
