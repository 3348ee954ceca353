#pragma once

// Blanks the 320x200 screen one character row at a time, top down, 75 ms
// apart, in palette index 0; the DAC and registers are left alone.
void RowWipe();
