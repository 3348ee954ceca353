/*
 * Draws a frame's scan lines from top to bottom, a stretch per call, each stretch from the VGA
 * state passed with it. DrawTo chooses a painter for the mode and DrawLines runs it, while the row
 * address and scan counter carry over between calls. A 256-colour frame may be kept as colour
 * indices with colour tables instead of dots. When line sources are given they record what each
 * line came from, so dot lines that would come out the same are left alone.
 */
#include "machine/scanout/line_drawer.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "machine/scanout/graphics_lines.h"
#include "machine/scanout/picture_format.h"
#include "machine/scanout/text_lines.h"
#include "machine/state/machine_state.h"
#include "machine/state/vga_registers.h"

void LineDrawer::DrawTo(const VgaState& vga, Image& image, int end, LineSources* sources) {
  sources_ = sources;
  if (sources_ && sources_->serials.size() != size_t(kScanLines)) sources_->Forget();
  if (line_ == 0) StartFrame(vga, image);
  else if (IsTextMode(vga.mode) != text_) SwitchFormat(vga, image);
  if (text_) {
    TextLines lines(vga, frameNumber_, panShift_);
    DrawLines(vga, lines, image, end);
  } else if (mixed_) {
    WidenedGraphicsLines lines(vga, colours_);
    DrawLines(vga, lines, image, end);
  } else {
    GraphicsLines lines(vga, colours_);
    DrawLines(vga, lines, image, end);
  }
  // The sources are borrowed for one call, so no pointer to them outlives it.
  sources_ = nullptr;
}

// True when the image already holds the dots of these lines: the same row bytes, with no colour
// they use changed since the recorded serial. A row that wraps around the memory's end has no
// pointer to compare and is drawn again.
bool LineDrawer::Kept(const GraphicsLines& lines, int run) const {
  const uint8_t* row = lines.Row(rowAddress_);
  if (!sources_ || !row) return false;
  for (int line = line_; line < line_ + run; ++line) {
    if (!sources_->Known(line) || !sources_->SameRow(line, row) || !colours_.Unchanged(row, sources_->serials[size_t(line)]))
      return false;
  }
  return true;
}

// A null row records serial 0, an unknown source, so that Kept cannot later pass over the line.
void LineDrawer::Drawn(const uint8_t* row, int run) {
  if (!sources_) return;
  for (int line = line_; line < line_ + run; ++line) {
    if (row) sources_->Record(line, row, colours_.Serial());
    else sources_->serials[size_t(line)] = 0;
  }
}

void LineDrawer::StartFrame(const VgaState& vga, Image& image) {
  text_ = IsTextMode(vga.mode);
  mixed_ = false;
  const int width = text_ ? kTextImageWidth : kGraphicsImageWidth;
  const bool indexed = indexLines_ && !text_;
  // The lines kept are of another width, or kept otherwise.
  if (sources_ && (image.width != width || image.Indexed() != indexed)) sources_->Forget();
  image.width = width;
  image.height = kScanLines;
  image.dotsPerPixel = text_ ? 1 : 2;
  if (indexed) {
    image.pixels.clear();
    image.indices.resize(size_t(kScreenWidth) * image.height);
    image.lineColours.resize(size_t(image.height));
  } else {
    image.indices.clear();
    image.lineColours.clear();
    // At an unchanged size this leaves the earlier dots in place, and the lines Kept passes over
    // depend on them.
    image.pixels.resize(size_t(image.width) * image.height);
  }
  image.colours.clear();
  // Colours that have been made have a serial of at least 1, so 0 forces a new table at the first
  // use in the frame.
  tableSerial_ = 0;
  blackTable_ = -1;
  image.repeats.assign(size_t(image.height), 0);
  StartDisplay(vga);
}

// Tables are appended, not overwritten, because lines already drawn still refer to theirs. With
// 256 colours stored, a DAC change adds entries 256..511 and gives table 1.
uint32_t LineDrawer::Table(Image& image) {
  if (tableSerial_ != colours_.Serial()) {
    tableSerial_ = colours_.Serial();
    table_ = uint32_t(image.colours.size() / 256);
    image.colours.resize(image.colours.size() + 256);
    colours_.CopyTo(&image.colours[size_t(table_) * 256]);
  }
  return table_;
}

uint32_t LineDrawer::BlackTable(Image& image) {
  if (blackTable_ < 0) {
    blackTable_ = int(image.colours.size() / 256);
    image.colours.resize(image.colours.size() + 256, 0);
  }
  return uint32_t(blackTable_);
}

// Only the first line of the run receives indices; DrawLines marks the others as repeats of it.
void LineDrawer::KeepIndices(const GraphicsLines& lines, Image& image, int run) {
  lines.CopyRow(rowAddress_, &image.indices[size_t(line_) * kScreenWidth]);
  const uint32_t table = Table(image);
  for (int line = line_; line < line_ + run; ++line) {
    image.lineColours[size_t(line)] = table;
    if (sources_) sources_->serials[size_t(line)] = colours_.Serial();
  }
}

void LineDrawer::BlankIndices(Image& image, int run) {
  std::fill_n(&image.indices[size_t(line_) * kScreenWidth], kScreenWidth, uint8_t{0});
  const uint32_t table = BlackTable(image);
  for (int line = line_; line < line_ + run; ++line) {
    image.lineColours[size_t(line)] = table;
    if (sources_) sources_->serials[size_t(line)] = kBlankedLine;
  }
}

// Lines from line_ on stay zero here, as they are still to be drawn.
void LineDrawer::MakeDots(Image& image) const {
  std::vector<uint32_t> dots(size_t(kGraphicsImageWidth) * image.height);
  for (int y = 0; y < line_; ++y) RgbLine(image, y, &dots[size_t(y) * kGraphicsImageWidth]);
  image.pixels = std::move(dots);
  image.indices.clear();
  image.lineColours.clear();
  image.colours.clear();
}

void LineDrawer::StartDisplay(const VgaState& vga) {
  const uint8_t preset = vga.crtc[kCrtcPresetRowScan];
  rowAddress_ = uint32_t(vga.crtc[kCrtcStartAddressHigh]) << 8 | vga.crtc[kCrtcStartAddressLow];
  rowScan_ = preset & kScanLineFieldMask;
  secondOfPair_ = false;
  panShift_ = 0;
  if (text_) {
    rowAddress_ += (preset >> kBytePanningShift) & kBytePanningMask;
    // With 9-dot cells, panning 0..7 moves the picture 1..8 dots left, 8 not at all.
    const int panning = vga.attribute[kAttributePelPanning] & kPelPanningMask;
    panShift_ = panning < 8 ? panning + 1 : 0;
  }
}

// Turns the lines already drawn into 720-dot lines, so that one image can hold both modes, then
// restarts the display address under the new mode.
void LineDrawer::SwitchFormat(const VgaState& vga, Image& image) {
  if (image.Indexed()) MakeDots(image);
  if (!mixed_ && image.width == kGraphicsImageWidth) {
    // A copy is needed because line y moves from offset 640y to 720y in the same buffer.
    const std::vector<uint32_t> drawn(image.pixels.begin(), image.pixels.begin() + size_t(line_) * image.width);
    image.pixels.resize(size_t(kTextImageWidth) * image.height);
    for (int y = 0; y < line_; ++y) {
      WidenedGraphicsLines::Widen(&drawn[size_t(y) * kGraphicsImageWidth], &image.pixels[size_t(y) * kTextImageWidth]);
    }
  }
  if (sources_) sources_->Forget();  // widened
  mixed_ = true;
  image.width = kTextImageWidth;
  image.dotsPerPixel = 1;
  text_ = IsTextMode(vga.mode);
  StartDisplay(vga);
  // Replays the counters under the present registers to where the frame stands. It stops one
  // short, since DrawLines ends the line above itself: at line_ 3, two steps here and the third
  // there.
  for (int line = 1; line < line_; ++line) EndLine(vga);
}

template <typename Lines>
void LineDrawer::DrawLines(const VgaState& vga, Lines& lines, Image& image, int end) {
  const int first = line_;
  while (line_ < end) {
    if (line_ > 0) EndLine(vga);  // the line above ends as this one starts: with the field as it is now
    const bool indexed = image.Indexed();
    uint32_t* out = indexed ? nullptr : &image.pixels[size_t(line_) * image.width];
    int run = 1;
    // The line above is copied only if this call drew it; at the start of a call the state may
    // have changed, so the row is drawn afresh.
    if (secondOfPair_ && line_ > first) {
      // Double scan: the line above again.
      image.repeats[size_t(line_)] = 1;
      if (indexed) {
        image.lineColours[size_t(line_)] = image.lineColours[size_t(line_) - 1];
        if (sources_) sources_->serials[size_t(line_)] = sources_->serials[size_t(line_) - 1];
      } else {
        std::copy_n(out - image.width, image.width, out);
        Drawn(nullptr, 1);
      }
    } else {
      // A run stays within one row of the picture and within this call's end, so one row address
      // serves all its lines.
      run = std::min(end - line_, ScanLinesLeft(vga));
      if (!vga.paletteAddressSource && indexed) {
        BlankIndices(image, run);
      } else if (!vga.paletteAddressSource) {
        std::fill_n(out, size_t(run) * image.width, 0u);  // display blanked
        Drawn(nullptr, run);
      } else if constexpr (std::is_same_v<Lines, GraphicsLines>) {
        if (indexed) {
          KeepIndices(lines, image, run);
        } else if (!Kept(lines, run)) {
          lines.Draw(out, rowAddress_, rowScan_, run);
          Drawn(lines.Row(rowAddress_), run);
        }
      } else {
        lines.Draw(out, rowAddress_, rowScan_, run);
        Drawn(nullptr, run);
      }
      // One step fewer than the run's length; the last line is ended when the next one starts,
      // perhaps under changed registers.
      for (int i = 1; i < run; ++i) EndLine(vga);
      // Blanked lines are alike in text mode too, though its scan lines otherwise differ.
      const bool same = Lines::kScanLinesRepeat || !vga.paletteAddressSource;
      for (int i = 0; i < run; ++i) image.repeats[size_t(line_) + size_t(i)] = i > 0 && same;
    }
    line_ += run;
  }
}

int LineDrawer::ScanLinesLeft(const VgaState& vga) const {
  const uint8_t field = vga.crtc[kCrtcMaximumScanLine];
  if (field & kDoubleScan) return 1;
  const int last = field & kScanLineFieldMask;
  return rowScan_ <= last ? last - rowScan_ + 1 : 32 - rowScan_;  // past the field: on to 31, then from 0
}

// Steps the counters over one finished line. Under double scan the first call for a pair only
// notes that its second line follows, and the next one advances the scan counter.
void LineDrawer::EndLine(const VgaState& vga) {
  const uint8_t field = vga.crtc[kCrtcMaximumScanLine];
  if ((field & kDoubleScan) && !secondOfPair_) {
    secondOfPair_ = true;
    return;
  }
  secondOfPair_ = false;
  // The counter is compared for equality: a field lowered below it mid-row
  // is reached only after the counter wraps around from 31 to 0.
  if (rowScan_ == (field & kScanLineFieldMask)) {
    rowScan_ = 0;
    // An offset of 40 adds 80, which the 256-colour painters multiply by 4 to move on 320 bytes,
    // one row of pixels.
    rowAddress_ += uint32_t(vga.crtc[kCrtcOffset]) * 2;
  } else {
    rowScan_ = (rowScan_ + 1) & kScanLineFieldMask;
  }
}
