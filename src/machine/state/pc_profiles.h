// The PCs the show can run on: how long each unit of its work takes there.
// The default, `instant`, does all work in no time, as the show's timing
// table counts it; the period PCs give the work the time it took on the
// machines the show was written for, so that it can be seen being done.
// Their figures are counted, not estimated: tools/pc-costs runs our own
// 16-bit version of each unit in a CPU emulator and writes the table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The units of work that take time, charged where the work is done: the
// scenes' own computation by the scenes, the BIOS and DOS services and the
// run-time by the machine. Port accesses, mode sets and the disk have their
// own figures beside these.
enum class Work : uint8_t {
  kPlasmaRegionStop,  // a DrawPlasma call that stops at its size test
  kPlasmaRegion,      // one that goes on: corners, midpoint tests, spread, four calls
  kPlasmaValue,       // a PlasmaValue with its random number and 32-bit division
  kRealValue,         // a sine, cosine or arctangent with its products and rounding, in software reals
  kByteTaken,         // a byte taken from ByteReader's buffer
  kDosBlockRead,      // a DOS read of ByteReader's 128-byte block (the disk's own time apart)
  kPaletteEntry,      // a picture's colour table entry converted into PicturePalette
  kPicturePixel,      // a pixel byte of a picture stored on the screen
  kPixelExchange,     // a pixel exchange of FlipPicture
  kBiosCall,          // a BIOS video call: the caller's set-up, entry, dispatch, return
  kBiosGlyph,         // a glyph drawn by the BIOS in the 256-colour mode
  kConsoleCharacter,  // a character the run-time's console writes into the text page
  kConsoleScroll,     // the text page scrolled up a row
  kCount
};
constexpr int kWorkCount = int(Work::kCount);

// A mode set's steps in a VGA BIOS's order, each with its port writes and
// memory accesses: the registers (the screen blanked), the DAC (then the
// display on), the memory cleared, the font loaded (text mode only) and the
// BIOS's variables.
struct ModeSetCosts {
  double registersNs, dacNs, clearNs, fontNs;
};

// The drive a picture is read from: the time to reach a file's first
// sector, a sector passing the head, a step to the next track.
struct DiskCosts {
  double openNs, sectorNs, trackNs;
  uint32_t sectorsPerTrack;
};

// Units counted whole by the tool, to check the charges against.
struct CountedWhole {
  double plasmaNs, pictureNs, turnNs;  // the plasma; a picture read (the disk apart); its turning
  double showSeconds;                  // the whole show
};

struct PcProfile {
  const char* name;         // as --pc takes it
  const char* description;  // one line for the help and the inspector
  double cpuMegahertz;      // 0: every cost is zero
  double workNs[kWorkCount];
  double portAccessNs;                  // an IN or OUT as the show's code makes it
  double videoReadNs, videoWriteNs;     // a 16-bit video-memory access on the VGA's bus
  ModeSetCosts modeSet256, modeSetText;  // 13h, 03h
  DiskCosts disk;
  CountedWhole counted;
};

// The period PCs, from the tool.
constexpr int kPeriodPcCount = 5;
extern const PcProfile kPeriodPcs[kPeriodPcCount];

// The profiles, from the default on. Null when none has that name.
const PcProfile* FindPcProfile(std::string_view name);
const PcProfile& InstantPc();
// The profiles' names, separated by `separator` ("instant, 386sx-16, ...").
std::string PcProfileNames(const char* separator = ", ");

// The time of a unit of work on a profile.
inline double WorkNanoseconds(const PcProfile& pc, Work work) { return pc.workNs[int(work)]; }
