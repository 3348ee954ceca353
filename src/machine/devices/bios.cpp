#include "machine/devices/bios.h"

#include <algorithm>
#include <cstring>

#include "machine/clock/work_time.h"
#include "machine/devices/default_palettes.h"
#include "machine/state/fonts.h"
#include "machine/state/trace.h"
#include "machine/state/vga_registers.h"

namespace {

// Interrupt 10h functions, by AH.
constexpr uint8_t kSetModeFunction = 0x00, kSetCursorFunction = 0x02, kWriteCharacterFunction = 0x0A,
                  kTeletypeFunction = 0x0E;
constexpr uint8_t kKeepMemory = 0x80;  // bit 7 of a mode number: the mode set leaves memory as it is

constexpr uint8_t kCrtc13h[kCrtcRegisterCount] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                                  0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                                  0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t kCrtc03h[kCrtcRegisterCount] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                                  0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                                  0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t kAttribute13h[kAttributeRegisterCount] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                            0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                                            0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00};
constexpr uint8_t kAttribute03h[kAttributeRegisterCount] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14,
                                                            0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                                            0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};

constexpr int kGraphicsColumns = 40, kGraphicsRows = 25;
constexpr int kTextColumns = 80, kTextRows = 25;

int Columns() { return IsTextMode(CurrentState().vga.mode) ? kTextColumns : kGraphicsColumns; }

// The hardware cursor follows the BIOS cursor in text mode.
void UpdateHardwareCursor() {
  MachineState& m = CurrentState();
  if (!IsTextMode(m.vga.mode)) return;
  uint16_t cell = m.bios.cursorRow * kTextColumns + m.bios.cursorColumn;
  m.vga.crtc[kCrtcCursorLocationHigh] = cell >> 8;
  m.vga.crtc[kCrtcCursorLocationLow] = cell & 0xFF;
}

void DrawGraphicsCell(int column, int row, uint8_t character, uint8_t foreground, uint8_t background) {
  if (column >= kGraphicsColumns || row >= kGraphicsRows) return;
  SpendWork(Work::kBiosGlyph);
  auto& screen = CurrentState().vga.graphics;
  for (int y = 0; y < 8; ++y) {
    uint8_t bits = kFont8x8[character][y];
    uint8_t* line = &screen[(row * 8 + y) * kScreenWidth + column * 8];
    for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
}

void ScrollUpOneRow() {
  VgaState& vga = CurrentState().vga;
  if (IsTextMode(vga.mode)) {
    constexpr int rowBytes = kTextColumns * 2;
    SpendWork(Work::kConsoleScroll);
    const auto page = vga.text();
    for (int i = 0; i < (kTextRows - 1) * rowBytes; ++i) page[i] = page[i + rowBytes];
    uint8_t attribute = page[(kTextRows - 1) * rowBytes + 1];
    for (int c = 0; c < kTextColumns; ++c) {
      page[(kTextRows - 1) * rowBytes + 2 * c] = ' ';
      page[(kTextRows - 1) * rowBytes + 2 * c + 1] = attribute;
    }
  } else {
    constexpr int rowBytes = kScreenWidth * 8;
    SpendVideoAccesses((kGraphicsRows - 1) * rowBytes / 2, kGraphicsRows * rowBytes / 2);  // REP MOVSW, STOSW
    uint8_t* screen = vga.graphics.data();
    std::memmove(screen, screen + rowBytes, (kGraphicsRows - 1) * rowBytes);
    std::memset(screen + (kGraphicsRows - 1) * rowBytes, 0, rowBytes);
  }
}

void WriteCharacters(uint8_t character, uint8_t colour, uint8_t bh, uint16_t count) {
  MachineState& m = CurrentState();
  int row = m.bios.cursorRow;
  for (int i = 0; i < count; ++i) {
    int column = m.bios.cursorColumn + i;
    if (IsTextMode(m.vga.mode)) {
      if (column >= kTextColumns || row >= kTextRows) break;
      SpendVideoAccesses(0, 1);
      m.vga.text()[(row * kTextColumns + column) * 2] = character;
    } else {
      if (column >= kGraphicsColumns) break;
      DrawGraphicsCell(column, row, character, colour, bh);
    }
  }
}

void Teletype(uint8_t character, uint8_t colour) {
  MachineState& m = CurrentState();
  BiosState& b = m.bios;
  switch (character) {
    case '\r': b.cursorColumn = 0; break;
    case '\n':
      if (b.cursorRow + 1 < kTextRows) ++b.cursorRow;
      else ScrollUpOneRow();
      break;
    case '\b':
      if (b.cursorColumn > 0) --b.cursorColumn;
      break;
    case 7: break;  // the bell makes no picture
    default:
      if (IsTextMode(m.vga.mode)) WriteCharacters(character, colour, 0, 1);
      else DrawGraphicsCell(b.cursorColumn, b.cursorRow, character, colour, 0);
      if (++b.cursorColumn >= Columns()) {
        b.cursorColumn = 0;
        if (b.cursorRow + 1 < kTextRows) ++b.cursorRow;
        else ScrollUpOneRow();
      }
  }
  UpdateHardwareCursor();
}

// The steps of a mode set, in a VGA BIOS's order. Each takes its time
// before its effect, so the lines drawn meanwhile show the set under way.

// The mode's registers, with the screen blanked while they and the DAC load:
// the new mode's timing from the next line on.
void LoadModeRegisters(VgaState& vga, bool text) {
  vga.mode = text ? kModeText80x25 : kMode320x200x256;
  std::copy(std::begin(text ? kCrtc03h : kCrtc13h), std::end(text ? kCrtc03h : kCrtc13h), vga.crtc.begin());
  std::copy(std::begin(text ? kAttribute03h : kAttribute13h), std::end(text ? kAttribute03h : kAttribute13h),
            vga.attribute.begin());
  vga.crtcIndex = 0;
  vga.attributeIndex = 0;
  vga.attributeExpectsIndex = true;
}

// The default palette, then the display on again.
void LoadModeDac(VgaState& vga, bool text) {
  vga.dac = text ? EgaPalette() : DefaultPalette256();
  vga.dacWriteIndex = 0;
  vga.dacStartIndex = 0;
  vga.dacComponent = 0;
  vga.paletteAddressSource = true;
}

// The memory cleared from its start with the display running, in pieces
// that each take their share of the time: what the clear has not reached
// yet still shows.
void ClearModeMemory(bool text, double nanoseconds) {
  constexpr int kPieces = 128;
  const size_t size = text ? kTextMemorySize : kGraphicsMemorySize;
  const size_t piece = size / kPieces;
  for (size_t start = 0; start < size; start += piece) {
    SpendNanoseconds(nanoseconds / kPieces);
    VgaState& vga = CurrentState().vga;
    if (text) {
      for (size_t i = start; i < start + piece; i += 2) {
        vga.text()[i] = ' ';
        vga.text()[i + 1] = 0x07;
      }
    } else {
      std::fill_n(vga.graphics.begin() + start, piece, 0);
    }
  }
}

// The text mode's font into plane 2, glyph c's 16 rows at c * 32, in pieces
// that each take their share of the time.
void LoadFont(double nanoseconds) {
  constexpr uint32_t kPieces = 16, kGlyphsPerPiece = 256 / kPieces;
  for (uint32_t c = 0; c < 256; ++c) {
    if (c % kGlyphsPerPiece == 0) SpendNanoseconds(nanoseconds / kPieces);
    for (uint32_t row = 0; row < 16; ++row) PlaneByte(CurrentState().vga, 2, c * kFontSlotSize + row) = kFont8x16[c][row];
  }
}

// A mode set's steps, each after its time.
void SetModeInSteps(uint8_t mode, bool clearMemory, const ModeSetCosts& cost) {
  const bool text = mode != kMode320x200x256;
  CurrentState().vga.paletteAddressSource = false;  // the attribute controller's index first: the screen off
  SpendNanoseconds(cost.registersNs);
  LoadModeRegisters(CurrentState().vga, text);
  SpendNanoseconds(cost.dacNs);
  LoadModeDac(CurrentState().vga, text);
  if (clearMemory) ClearModeMemory(text, cost.clearNs);
  if (text) LoadFont(cost.fontNs);
  else SpendNanoseconds(cost.fontNs);  // the BIOS's variables
  CurrentState().bios = BiosState{};
  UpdateHardwareCursor();
}

void SetMode(uint8_t mode, bool clearMemory) {
  const PcProfile& pc = CurrentState().pc.profile ? *CurrentState().pc.profile : InstantPc();
  SetModeInSteps(mode, clearMemory, mode == kMode320x200x256 ? pc.modeSet256 : pc.modeSetText);
}

}  // namespace

void SetModeRegisters(uint8_t mode, bool clearMemory) { SetModeInSteps(mode, clearMemory, ModeSetCosts{}); }

void VideoInterrupt(const VideoRegisters& r) {
  Trace("int10 %04x %04x %04x %04x", r.ax, r.bx, r.cx, r.dx);
  MachineState& m = CurrentState();
  uint8_t al = r.ax & 0xFF, bl = r.bx & 0xFF, bh = r.bx >> 8;
  SpendWork(Work::kBiosCall);
  switch (r.ax >> 8) {
    case kSetModeFunction: SetMode(al & ~kKeepMemory, !(al & kKeepMemory)); break;
    case kSetCursorFunction:
      if (bh != 0) break;  // the model shows page 0 only
      m.bios.cursorRow = r.dx >> 8;
      m.bios.cursorColumn = r.dx & 0xFF;
      UpdateHardwareCursor();
      break;
    case kWriteCharacterFunction:
      // In text mode BH selects the page; in the 256-colour mode the whole
      // 8x8 cell is written, glyph in BL and the rest in BH.
      if (IsTextMode(m.vga.mode) && bh != 0) break;
      WriteCharacters(al, bl, bh, r.cx);
      break;
    case kTeletypeFunction: Teletype(al, bl); break;
    default: break;
  }
}

void SetVideoMode(uint8_t mode) { VideoInterrupt({uint16_t(mode), 0, 0, 0}); }

void BiosSetCursor(uint8_t row, uint8_t column) {
  VideoInterrupt({uint16_t(kSetCursorFunction << 8), 0, 0, uint16_t(row << 8 | column)});
}

void BiosWriteCharacter(uint8_t character, uint8_t colour, uint8_t bh) {
  VideoInterrupt({uint16_t(kWriteCharacterFunction << 8 | character), uint16_t(bh << 8 | colour), 1, 0});
}

void BiosTeletype(uint8_t character, uint8_t colour) {
  VideoInterrupt({uint16_t(kTeletypeFunction << 8 | character), colour, 0, 0});
}
