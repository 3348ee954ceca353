// The BIOS video services (interrupt 10h) that the show and its run-time use.
#pragma once
#include <cstdint>

#include "machine/state/vga_registers.h"

struct VideoRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Interrupt 10h: function 00h set mode (AL 13h or 03h; bit 7 keeps memory),
// 02h set cursor, 0Ah write character, 0Eh teletype. Other functions are ignored.
void VideoInterrupt(const VideoRegisters& r);

void SetVideoMode(uint8_t mode);
void BiosSetCursor(uint8_t row, uint8_t column);
void BiosWriteCharacter(uint8_t character, uint8_t colour, uint8_t bh);
void BiosTeletype(uint8_t character, uint8_t colour);

// Loads the registers, palette and memory contents of a mode, as a mode set
// does, without the call itself (the machine's power-on state uses it too).
void SetModeRegisters(uint8_t mode, bool clearMemory);
