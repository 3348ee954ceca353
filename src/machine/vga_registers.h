// The VGA registers the model knows, by name: CRT controller (port 3D4h/3D5h)
// and attribute controller (port 3C0h) indices and the bits within them.
#pragma once
#include <cstdint>

// CRT controller.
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

// Attribute controller. Registers 00h-0Fh are the sixteen palette registers.
constexpr uint8_t kAttributeModeControl = 0x10;  // bit 2: line graphics; 3: blink; 7: P5-P4 from Color Select
constexpr uint8_t kAttributePelPanning = 0x13;   // Horizontal PEL Panning
constexpr uint8_t kAttributeColorSelect = 0x14;
constexpr uint8_t kAttributeRegisterCount = 0x15;

constexpr uint8_t kAttributeIndexMask = 0x1F;
// Bit 5 of an index byte, the palette address source: set, the display shows;
// clear, it is blanked and the palette registers can be written.
constexpr uint8_t kPaletteAddressSource = 0x20;

constexpr uint8_t kLineGraphics = 0x04;
constexpr uint8_t kBlinkEnable = 0x08;
constexpr uint8_t kPaletteBits54Select = 0x80;
