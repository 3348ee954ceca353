// The CRT controller drawing a frame line by line. Each call draws the next
// lines from the VGA state as it stands, so a change made between two calls
// shows from the first line of the second.
#pragma once
#include <cstdint>

#include "machine/scanout/graphics_lines.h"
#include "machine/scanout/line_sources.h"
#include "machine/state/image.h"

struct VgaState;

class LineDrawer {
 public:
  // `frameNumber` (the retrace that ends the frame) times the cursor and
  // attribute blink.
  explicit LineDrawer(uint64_t frameNumber = 0) : frameNumber_(frameNumber) {}
  // The next frame, from its first line; the colours made stay. With
  // `indexLines`, a frame of the 256-colour mode is kept as its colour
  // indices and colours (Image::Indexed) until the mode changes in it.
  void NextFrame(uint64_t frameNumber, bool indexLines = false) {
    frameNumber_ = frameNumber;
    line_ = 0;
    indexLines_ = indexLines;
  }
  bool IndexLines() const { return indexLines_; }

  // Draws the frame's lines from NextLine() up to `end` (at most 400) of
  // `vga` into `image`. Line 0 takes the start of display (start address,
  // byte panning, Preset Row Scan, PEL panning) and sizes the image for the
  // mode. A mode set of the other picture format mid-frame makes the frame
  // mixed: the text mode's 720 dots a line, each 256-colour pixel 2 or 3 of
  // them, and the lines from then on as the new mode's own frame shows them.
  // With `sources` (what the image's lines were drawn from, by this drawer
  // or none), a 256-colour line whose row and colours are as they were
  // when it was drawn is left as the image has it, and `sources` is kept:
  // the serial of each line's colours (kBlankedLine for a blanked line of
  // an indexed image, whose rows are its own indices).
  void DrawTo(const VgaState& vga, Image& image, int end, LineSources* sources = nullptr);
  // The frame's lines up to `end` left as the image has them: they show
  // what drawing them would.
  void KeepTo(int end) { line_ = end; }
  int NextLine() const { return line_; }
  uint64_t FrameNumber() const { return frameNumber_; }
  // The colours the 256-colour lines were drawn in, which `sources` name.
  const PixelColours& Colours() const { return colours_; }

 private:
  void StartFrame(const VgaState& vga, Image& image);
  // The start of display for the frame's format.
  void StartDisplay(const VgaState& vga);
  // The mode's picture format changed before line_: the lines so far widened
  // to the text mode's width, the counters where the new mode's frame has them.
  void SwitchFormat(const VgaState& vga, Image& image);
  template <typename Lines>
  void DrawLines(const VgaState& vga, Lines& lines, Image& image, int end);
  // Indexed: the `run` lines from line_ are the row's indices in the
  // colours now, or blanked (black).
  void KeepIndices(const GraphicsLines& lines, Image& image, int run);
  void BlankIndices(Image& image, int run);
  // Indexed: the place of the colours now, or of black, among the image's
  // tables, added the first time this frame.
  uint32_t Table(Image& image);
  uint32_t BlackTable(Image& image);
  // Indexed: the lines so far as dots, the image no longer indexed.
  void MakeDots(Image& image) const;
  // Whether the `run` lines from line_ show what they would be drawn with
  // from the row now, as `sources_` tells.
  bool Kept(const GraphicsLines& lines, int run) const;
  // The `run` lines from line_ drawn from `row` (null: from something else).
  void Drawn(const uint8_t* row, int run);
  // Lines from this one on that show successive scan lines of its row, one
  // line each, with the field as it is now: to the row's end, or to 31 when
  // the counter has passed the field. One with double scan.
  int ScanLinesLeft(const VgaState& vga) const;
  // The end of a line, as the next one starts: the row-scan counter moves on
  // (with double scan, after every second line) and, on the line where it
  // equals the Maximum Scan Line field, the row ends and the next row's
  // address is one Offset on.
  void EndLine(const VgaState& vga);

  uint64_t frameNumber_;
  int line_ = 0;
  bool text_ = false;          // the frame's picture format, now
  bool mixed_ = false;         // it changed: the image is 720 dots wide
  int panShift_ = 0;           // text mode: dots the picture moves left
  uint32_t rowAddress_ = 0;    // the row's first word (text) or double word (13h)
  uint8_t rowScan_ = 0;        // the row-scan counter, 5 bits
  bool secondOfPair_ = false;  // double scan: the line repeats the one above
  PixelColours colours_;
  LineSources* sources_ = nullptr;  // during DrawTo
  bool indexLines_ = false;
  // Indexed: the serial of the colours last added to the image's tables
  // (0: none this frame) and their place, and where black is (-1: not there).
  uint64_t tableSerial_ = 0;
  uint32_t table_ = 0;
  int blackTable_ = -1;
};
