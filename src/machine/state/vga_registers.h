// The VGA registers the model knows, by name: CRT controller (port 3D4h/3D5h)
// and attribute controller (port 3C0h) indices and the bits within them.
#pragma once
#include <cstdint>

// The two modes the model knows, by their BIOS numbers.
constexpr uint8_t kModeText80x25 = 0x03;
constexpr uint8_t kMode320x200x256 = 0x13;
// The 256-colour mode's screen: one byte a pixel, row after row.
constexpr int kScreenWidth = 320, kScreenHeight = 200;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;

// Modes 0..3 and 7 are text modes; the model shows every one as 03h.
constexpr bool IsTextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

// CRT controller.
constexpr uint8_t kCrtcOverflow = 0x07;         // bit 4: bit 8 of Line Compare
constexpr uint8_t kCrtcPresetRowScan = 0x08;    // bits 0-4: first scan line; 5-6: byte panning
constexpr uint8_t kCrtcMaximumScanLine = 0x09;  // bits 0-4: scan lines a row minus one; bit 7: double scan
constexpr uint8_t kCrtcCursorStart = 0x0A;      // bit 5: cursor off
constexpr uint8_t kCrtcCursorEnd = 0x0B;
constexpr uint8_t kCrtcStartAddressHigh = 0x0C;
constexpr uint8_t kCrtcStartAddressLow = 0x0D;
constexpr uint8_t kCrtcCursorLocationHigh = 0x0E;
constexpr uint8_t kCrtcCursorLocationLow = 0x0F;
constexpr uint8_t kCrtcVerticalRetraceEnd = 0x11;  // bit 7: registers 0-7 write-protected
constexpr uint8_t kCrtcOffset = 0x13;              // words (text) or double words (13h) a row
constexpr uint8_t kCrtcRegisterCount = 0x19;

constexpr uint8_t kScanLineFieldMask = 0x1F;  // Maximum Scan Line and Preset Row Scan fields
constexpr uint8_t kDoubleScan = 0x80;
constexpr uint8_t kBytePanningShift = 5, kBytePanningMask = 0x03;
constexpr uint8_t kCursorOff = 0x20;
constexpr uint8_t kWriteProtect = 0x80;
constexpr uint8_t kOverflowLineCompare8 = 0x10;  // the one Overflow bit that write protection spares

// Attribute controller. Registers 00h-0Fh are the sixteen palette registers.
constexpr uint8_t kAttributeModeControl = 0x10;  // bit 2: line graphics; 3: blink; 7: P5-P4 from Color Select
constexpr uint8_t kAttributePelPanning = 0x13;   // Horizontal PEL Panning
constexpr uint8_t kAttributeColorSelect = 0x14;
constexpr uint8_t kAttributeRegisterCount = 0x15;

constexpr uint8_t kAttributeIndexMask = 0x1F;
constexpr uint8_t kPelPanningMask = 0x0F;
// Color Select: bits 2-3 give a DAC index's bits 6-7; bits 0-1 its bits 4-5
// when the Mode Control register says so.
constexpr uint8_t kColorSelectBits76 = 0x0C, kColorSelectBits54 = 0x03;
// Bit 5 of an index byte, the palette address source: set, the display shows;
// clear, it is blanked and the palette registers can be written.
constexpr uint8_t kPaletteAddressSource = 0x20;

constexpr uint8_t kLineGraphics = 0x04;
constexpr uint8_t kBlinkEnable = 0x08;
constexpr uint8_t kPaletteBits54Select = 0x80;
