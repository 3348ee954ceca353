#include "machine/devices/ports.h"

#include "machine/clock/clock.h"
#include "machine/clock/work_time.h"
#include "machine/state/trace.h"
#include "machine/state/vga_registers.h"

namespace {

void WriteAttribute(VgaState& vga, uint8_t value) {
  if (vga.attributeExpectsIndex) {
    vga.attributeIndex = value & kAttributeIndexMask;
    vga.paletteAddressSource = value & kPaletteAddressSource;
  } else if (vga.attributeIndex < vga.attribute.size()) {
    // The sixteen palette registers can be written only while the display
    // does not use them, that is with the palette address source bit clear.
    if (vga.attributeIndex >= kAttributeModeControl || !vga.paletteAddressSource)
      vga.attribute[vga.attributeIndex] = value;
  }
  vga.attributeExpectsIndex = !vga.attributeExpectsIndex;
}

void WriteCrtc(VgaState& vga, uint8_t value) {
  uint8_t index = vga.crtcIndex;
  if (index >= vga.crtc.size()) return;
  // Bit 7 of register 11h protects registers 0..7, except bit 4 of register 7.
  if (index <= kCrtcOverflow && (vga.crtc[kCrtcVerticalRetraceEnd] & kWriteProtect)) {
    if (index != kCrtcOverflow) return;
    value = (vga.crtc[kCrtcOverflow] & ~kOverflowLineCompare8) | (value & kOverflowLineCompare8);
  }
  vga.crtc[index] = value;
}

void WriteDacData(VgaState& vga, uint8_t value) {
  vga.dac[vga.dacWriteIndex][vga.dacComponent] = value & 0x3F;
  if (++vga.dacComponent == 3) {
    vga.dacComponent = 0;
    ++vga.dacWriteIndex;  // wraps from 255 to 0
  }
}

// Reads of Input Status at one instant, with other port accesses between
// them, before the clock moves on: more than any of the show's own frames
// make, few enough that a polling loop costs nothing.
constexpr uint8_t kStatusReadsBeforeTimeMoves = 8;

// Input Status #1. The answer can only change with time, so a polling loop
// moves the clock on to the moment it does: a read that repeats the one just
// before at the same instant, or one of too many at that instant with other
// accesses between them. A single read costs only its bus time.
uint8_t ReadInputStatus(MachineState& m) {
  if (m.clock.statusReadLast || m.clock.statusReadsNow >= kStatusReadsBeforeTimeMoves) {
    AdvanceClockTo(NextRetraceChange(Now()));
  }
  SpendPortAccesses(1);
  uint8_t status = InRetrace(Now()) ? kStatusVerticalRetrace | kStatusDisplayInactive : 0;
  ++m.clock.statusReadsNow;
  m.clock.statusReadLast = true;
  m.vga.attributeExpectsIndex = true;
  return status;
}

}  // namespace

// An access takes effect, and is traced, when its bus cycle ends.
void PortOut(uint16_t port, uint8_t value) {
  MachineState& m = CurrentState();
  SpendPortAccesses(1);
  TracePort("out", port, value);
  m.clock.statusReadLast = false;
  VgaState& vga = m.vga;
  switch (port) {
    case kAttributePort: WriteAttribute(vga, value); break;
    case kDacWriteIndexPort:
      vga.dacWriteIndex = value;
      vga.dacStartIndex = value;
      vga.dacComponent = 0;
      break;
    case kDacDataPort: WriteDacData(vga, value); break;
    case kCrtcIndexPort: vga.crtcIndex = value & 0x3F; break;
    case kCrtcDataPort: WriteCrtc(vga, value); break;
    default: break;
  }
}

uint8_t PortIn(uint16_t port) {
  MachineState& m = CurrentState();
  VgaState& vga = m.vga;
  uint8_t value = 0xFF;
  bool statusRead = port == kInputStatusPort;
  if (!statusRead) SpendPortAccesses(1);
  switch (port) {
    case kInputStatusPort: value = ReadInputStatus(m); break;
    case kAttributePort: value = vga.attributeIndex | (vga.paletteAddressSource ? kPaletteAddressSource : 0); break;
    case kAttributeReadPort:
      value = vga.attributeIndex < vga.attribute.size() ? vga.attribute[vga.attributeIndex] : 0;
      break;
    case kDacWriteIndexPort: value = vga.dacWriteIndex; break;
    case kCrtcIndexPort: value = vga.crtcIndex; break;
    case kCrtcDataPort: value = vga.crtcIndex < vga.crtc.size() ? vga.crtc[vga.crtcIndex] : 0; break;
    default: break;
  }
  if (!statusRead) m.clock.statusReadLast = false;
  TracePort("in", port, value);
  return value;
}
