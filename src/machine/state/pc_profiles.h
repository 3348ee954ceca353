// The PCs the show can run on: how long each unit of its work takes there.
// The default, `instant`, does all work in no time, as the show's timing
// table counts it; the period PCs give the work the time it took on the
// machines the show was written for, so that it can be seen being done.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The units of work that take time, charged where the work is done: the
// scenes' own computation by the scenes, the BIOS and DOS services and the
// run-time by the machine. Port accesses and video-memory bytes have their
// own bus times beside these.
enum class Work : uint8_t {
  kPlasmaRegionStop,  // a DrawPlasma call that stops at its size test
  kPlasmaRegion,      // one that goes on: corners, midpoint tests, spread, four calls
  kPlasmaValue,       // a PlasmaValue with its random number and 32-bit division, and the pixel stored
  kRealValue,         // a sine, cosine or arctangent with its products and rounding, in software reals
  kByteTaken,         // a byte taken from ByteReader's buffer
  kDosBlockRead,      // a DOS read of ByteReader's 128-byte block
  kPaletteEntry,      // a picture's colour table entry converted into PicturePalette
  kPicturePixel,      // a pixel byte of a picture stored on the screen
  kPixelExchange,     // a pixel exchange of FlipPicture
  kBiosCall,          // a BIOS video call's entry, dispatch and return
  kBiosGlyph,         // a glyph drawn by the BIOS in the 256-colour mode
  kBiosModeSet,       // a mode set's own code, beside its port writes and memory clearing
  kConsoleCharacter,  // a character the run-time's console writes into the text page
  kConsoleScroll,     // the run-time's console scrolling the text page up a row
  kCount
};
constexpr int kWorkCount = int(Work::kCount);

// What a unit of work does, the same on every PC: the instructions of its
// compiled 16-bit real-mode code by kind, and the video-memory bytes it reads
// or writes.
struct WorkMix {
  uint16_t moves, loads, stores, branches, multiplies, divides;
  uint16_t videoBytes;
};
extern const WorkMix kWorkMixes[kWorkCount];

// What a mode set does beside its own code (kBiosModeSet): the registers it
// programs through their ports (sequencer 5, miscellaneous output 1, CRT
// controller 25 and graphics controller 9, each an index and a value;
// attribute controller 21 pairs, a flip-flop reset and the display enabled;
// the DAC's index and 768 components); the memory it clears, whole (64K at
// A000h, 32K at B800h); in text mode the font it loads (256 glyphs of 32 bytes).
constexpr uint32_t kModeSetPortAccesses = 2 * (5 + 25 + 9) + 1 + 2 * 21 + 2 + 1 + 768;
constexpr uint32_t kTextFontBytes = 256 * 32;

// The clock cycles one instruction of each kind takes on a processor.
struct CpuTimings {
  double move;      // register and immediate moves and arithmetic
  double load;      // an operand read from memory
  double store;     // an operand written to memory
  double branch;    // a taken jump, a call or a return
  double multiply;  // MUL or IMUL of 16-bit operands
  double divide;    // DIV or IDIV of a 32-bit by a 16-bit operand
};

struct PcProfile {
  const char* name;         // as --pc takes it
  const char* description;  // one line for the help and the inspector
  double cpuMegahertz;      // 0: every cost is zero
  CpuTimings cycles;
  double portAccessNs;  // an IN or OUT with its bus cycle
  double videoByteNs;   // a video-memory byte read or written by the CPU
};

// The profiles, from the default on. Null when none has that name.
const PcProfile* FindPcProfile(std::string_view name);
const PcProfile& InstantPc();
// The profiles' names, separated by `separator` ("instant, 386sx-16, ...").
std::string PcProfileNames(const char* separator = ", ");

// The CPU cycles and the whole time of a unit of work on a profile.
double WorkCycles(const PcProfile& pc, Work work);
double WorkNanoseconds(const PcProfile& pc, Work work);
