#include "machine/state/pc_profiles.h"

#include <iterator>

// Every figure is an estimate. A unit's instruction mix is counted from the
// 16-bit real-mode code that a Pascal compiler of the time makes of it (each
// variable on the stack or in the data segment, so most operands are memory
// reads; each array index multiplied out; long integers in register pairs,
// their multiplications and divisions in run-time helpers). A processor's
// cycles per kind of instruction are from its maker's published instruction
// timings; the bus times from the bus's clock and the cycles an access takes
// on it, with the VGA's wait states.
const WorkMix kWorkMixes[kWorkCount] = {
    // moves, loads, stores, branches, multiplies, divides, video bytes
    // Four arguments pushed, frame set up and left, two differences compared.
    {8, 5, 5, 3, 0, 0, 0},
    // The above; four corners read (index y * 320 + x each), midpoints, the
    // spread ((dx + dy) * 5 div 3), four midpoints read to test them, the
    // arguments of the four calls.
    {38, 29, 5, 5, 9, 1, 8},
    // Arguments and call; the random step (state * 134775813 + 1 in three
    // 16-bit products, then (state * n) div 2^32 in two); the sum; the 32-bit
    // division's helper (two divisions); the clamp; the pixel's index and store.
    {56, 14, 5, 9, 6, 2, 1},
    // About twenty software real operations (range reduction and a
    // polynomial), each some sixty 16-bit steps on a 6-byte real.
    {1200, 250, 120, 100, 40, 4, 0},
    // The read routine's call, its I/O result check, the buffer position
    // compared, the byte copied and the position counted on.
    {10, 6, 3, 4, 0, 0, 0},
    // INT 21h function 3Fh: DOS's dispatch and file table, its sector buffer
    // found (the file is in the disk cache), 128 bytes copied with REP MOVSB.
    {250, 200, 170, 50, 0, 0, 0},
    // Three components shifted right by two and stored by index; the loop.
    {12, 3, 3, 1, 0, 0, 0},
    // The screen index, the byte stored there, the loop.
    {4, 1, 0, 1, 0, 0, 1},
    // Both indices (r * 320 + c, (199 - r) * 320 + c), both bytes read and
    // written back crosswise through a temporary, the loop.
    {6, 5, 1, 1, 2, 0, 4},
    // DrawTextAt's step and INT 10h: registers saved, the function's jump
    // table, registers restored, IRET.
    {30, 10, 8, 8, 0, 0, 0},
    // The glyph found (code * 8), then 8 rows of 8 dots: a bit tested, the
    // colour chosen and the dot written; the row and cell addresses.
    {192, 8, 0, 40, 2, 0, 64},
    // Parameter tables looked up and the registers programmed in loops (the
    // port writes and the memory cleared are charged on their own).
    {200, 100, 50, 50, 0, 0, 0},
    // The cell's address from the cursor, character and attribute stored,
    // the cursor moved on.
    {12, 4, 1, 2, 0, 0, 2},
    // 24 rows of 160 bytes moved up a row with REP MOVSW, the last row
    // filled with blanks.
    {40, 10, 10, 10, 0, 0, 24 * 160 * 2 + 160},
};

namespace {

// 1 ns is 0.025175 ticks of the 25.175 MHz dot clock.
const PcProfile kProfiles[] = {
    {"instant", "every computation in no time, as the show's timing table counts it", 0, {}, 0, 0},
    {"386sx-16",
     "a 16 MHz 386SX, VGA on the 8-bit ISA bus",
     16.0,
     // Intel386 SX data sheet, real mode, no wait states: MOV/ALU reg 2, a
     // memory operand 4 to read and 2 to write (the 16-bit bus), JMP/CALL
     // 7 + m and RET 10 + m with m about 3, MUL r16 12-25, DIV r16 22.
     {2, 4, 2, 10, 20, 22},
     // An 8-bit ISA cycle at 8 MHz is 6 bus clocks (750 ns) with its
     // standard wait states; OUT DX,AL is another 11 clocks (690 ns) of
     // the CPU's own; the VGA adds wait states to memory cycles while it
     // fetches for the display (about 250 ns on average).
     1440,
     1000},
    {"486dx2-66",
     "a 66 MHz 486DX2, VGA on the 16-bit ISA bus",
     66.67,
     // i486 data sheet, cache hits: MOV/ALU 1, a memory operand 1, JMP and
     // CALL 3, RET 5 (3 on average), MUL r16 13-26, DIV r16 24.
     {1, 1, 1, 3, 18, 24},
     // A 16-bit ISA cycle at 8.33 MHz: I/O 5 bus clocks with the chipset's
     // recovery time (600 ns) and OUT's 16 clocks in real mode (240 ns);
     // memory 3 bus clocks (360 ns) and the VGA's wait states (about 140 ns).
     840,
     500},
    {"pentium-100",
     "a 100 MHz Pentium, VGA on the PCI bus",
     100.0,
     // Pentium data book: simple instructions 1, about 0.7 with the pairs
     // the U and V pipes make of this code, a memory operand 1 (cache),
     // branches 1-3 with the prediction (2), MUL r16 11, DIV r16 17.
     {0.7, 1, 1, 2, 11, 17},
     // PCI at 33 MHz: an I/O cycle about 5 PCI clocks (150 ns) with OUT's
     // 12 clocks (120 ns); video memory writes posted, about 3 PCI clocks
     // (90 ns), reads about 8 (240 ns): 120 ns for the show's mix.
     270,
     120},
};

}  // namespace

const PcProfile* FindPcProfile(std::string_view name) {
  for (const PcProfile& pc : kProfiles) {
    if (name == pc.name) return &pc;
  }
  return nullptr;
}

const PcProfile& InstantPc() { return kProfiles[0]; }

std::string PcProfileNames(const char* separator) {
  std::string names;
  for (const PcProfile& pc : kProfiles) {
    if (!names.empty()) names += separator;
    names += pc.name;
  }
  return names;
}

double WorkCycles(const PcProfile& pc, Work work) {
  const WorkMix& w = kWorkMixes[int(work)];
  const CpuTimings& c = pc.cycles;
  return w.moves * c.move + w.loads * c.load + w.stores * c.store + w.branches * c.branch + w.multiplies * c.multiply +
         w.divides * c.divide;
}

double WorkNanoseconds(const PcProfile& pc, Work work) {
  if (pc.cpuMegahertz == 0) return 0;
  return WorkCycles(pc, work) * 1000 / pc.cpuMegahertz + kWorkMixes[int(work)].videoBytes * pc.videoByteNs;
}
