#include "app/viewer/overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machine/fonts.h"
#include "machine/machine.h"
#include "machine/scanout.h"
#include "machine/vga_registers.h"
#include "show/show_state.h"

namespace {

constexpr uint32_t kText = 0xFFF0F0F0, kDim = 0xFFA0A0A0, kPanel = 0xC0101018;
constexpr uint32_t kBarBack = 0xA0303030, kBarPlayed = 0xFFE0A030, kMark = 0xFFFFFFFF;

// Over `under`, `colour` (0xAARRGGBB) at its alpha.
uint32_t Over(uint32_t colour, uint32_t under) {
  const uint32_t a = colour >> 24, b = 255 - a;
  const uint32_t rb = ((colour & 0xFF00FF) * a + (under & 0xFF00FF) * b + 0x800080) >> 8 & 0xFF00FF;
  const uint32_t g = ((colour & 0xFF00) * a + (under & 0xFF00) * b + 0x8000) >> 8 & 0xFF00;
  return rb | g;
}

class Painter {
 public:
  explicit Painter(const Canvas& canvas) : canvas_(canvas) {}

  void Fill(Rect r, uint32_t colour) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, canvas_.width);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, canvas_.height);
    const bool mix = canvas_.blend && colour >> 24 != 255;
    const uint32_t solid = canvas_.blend ? colour & 0xFFFFFF : colour;
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = canvas_.pixels + size_t(y) * canvas_.pitch;
      for (int x = x0; x < x1; ++x) row[x] = mix ? Over(colour, row[x]) : solid;
    }
  }

  // Text in the text mode's 8x16 font, each dot `scale` pixels square.
  void Text(int x, int y, const std::string& text, uint32_t colour, int scale) {
    for (unsigned char c : text) {
      for (int row = 0; row < 16; ++row) {
        const uint8_t bits = kFont8x16[c][row];
        for (int d = 0; d < 8; ++d) {
          if (bits & (0x80 >> d)) Fill({x + d * scale, y + row * scale, scale, scale}, colour);
        }
      }
      x += 8 * scale;
    }
  }

 private:
  const Canvas& canvas_;
};

int TextScale(const Rect& picture) { return std::max(1, picture.height / 600); }

Rect SeekBar(const Rect& picture) {
  const int height = std::max(4, picture.height / 90);
  const int margin = std::max(4, picture.width / 60);
  return {picture.x + margin, picture.y + picture.height - margin - height, picture.width - 2 * margin, height};
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value);
  return text;
}

std::vector<std::string> InspectorLines(const Viewer& viewer) {
  const VgaState& vga = Machine().vga;
  char time[32];
  std::snprintf(time, sizeof time, "%.3f s", double(TicksToMicroseconds(Now())) / 1e6);
  return {
      std::string("scene     ") + ShowStepName(CurrentStep),
      "retrace   " + std::to_string(viewer.Retrace()) + "  " + time,
      "mode      " + Hex(vga.mode),
      "DAC start " + Hex(vga.dacStartIndex),
      "CRTC 08h  " + Hex(vga.crtc[kCrtcPresetRowScan]) + "  09h " + Hex(vga.crtc[kCrtcMaximumScanLine]),
      "attr 13h  " + Hex(vga.attribute[kAttributePelPanning]),
      std::string("display   ") + (vga.paletteAddressSource ? "on (bit 5 set)" : "blanked (bit 5 clear)"),
  };
}

void PaintInspector(Painter& paint, const Canvas& canvas, const Rect& picture, const Viewer& viewer) {
  const int scale = TextScale(picture), line = 18 * scale, pad = 8 * scale;
  const std::vector<std::string> lines = InspectorLines(viewer);
  const int swatch = 8 * scale;  // one DAC colour
  const int width = std::max(30 * 8 * scale, 16 * swatch) + 2 * pad;
  const int height = int(lines.size()) * line + 16 * swatch + 3 * pad;
  // In the bar beside the picture when it is wide enough, else over its top left.
  const bool beside = picture.x >= width;
  Rect panel{beside ? (picture.x - width) / 2 : picture.x + pad, picture.y + pad, width, height};
  panel.height = std::min(panel.height, canvas.height - panel.y);
  paint.Fill(panel, kPanel);
  int y = panel.y + pad;
  for (const std::string& text : lines) {
    paint.Text(panel.x + pad, y, text, kText, scale);
    y += line;
  }
  y += pad;
  const VgaState& vga = Machine().vga;
  for (int i = 0; i < 256; ++i) {
    const auto& c = vga.dac[i];
    const uint32_t colour = 0xFF000000u | uint32_t(ExpandDacComponent(c[0])) << 16 |
                            uint32_t(ExpandDacComponent(c[1])) << 8 | ExpandDacComponent(c[2]);
    paint.Fill({panel.x + pad + (i % 16) * swatch, y + (i / 16) * swatch, swatch, swatch}, colour);
  }
}

void PaintHelp(Painter& paint, const Rect& picture) {
  const int scale = TextScale(picture), line = 18 * scale, pad = 12 * scale;
  size_t longest = 0;
  for (int i = 0; i < kViewerKeyCount; ++i) longest = std::max(longest, std::strlen(kViewerKeys[i].what));
  const int width = int(16 + longest) * 8 * scale + 2 * pad, height = (kViewerKeyCount + 2) * line + 2 * pad;
  Rect panel{picture.x + (picture.width - width) / 2, picture.y + (picture.height - height) / 2, width, height};
  paint.Fill(panel, kPanel);
  paint.Text(panel.x + pad, panel.y + pad, "Keys", kText, scale);
  for (int i = 0; i < kViewerKeyCount; ++i) {
    const int y = panel.y + pad + (i + 2) * line;
    paint.Text(panel.x + pad, y, kViewerKeys[i].keys, kDim, scale);
    paint.Text(panel.x + pad + 16 * 8 * scale, y, kViewerKeys[i].what, kText, scale);
  }
}

void PaintSeekBar(Painter& paint, const Rect& picture, const ViewerOverlays& o) {
  const Rect bar = SeekBar(picture);
  paint.Fill(bar, kBarBack);
  paint.Fill({bar.x, bar.y, int(bar.width * std::clamp(o.position, 0.0, 1.0)), bar.height}, kBarPlayed);
  for (double mark : o.marks) {
    paint.Fill({bar.x + int(bar.width * mark), bar.y - bar.height / 2, std::max(2, bar.height / 3), bar.height * 2}, kMark);
  }
}

void PaintMessage(Painter& paint, const Rect& picture, const std::string& message) {
  const int scale = TextScale(picture), pad = 6 * scale;
  const int width = int(message.size()) * 8 * scale + 2 * pad;
  const Rect panel{picture.x + pad, picture.y + picture.height - 3 * 16 * scale - pad, width, 16 * scale + 2 * pad};
  paint.Fill(panel, kPanel);
  paint.Text(panel.x + pad, panel.y + pad, message, kText, scale);
}

}  // namespace

void PaintOverlays(const Canvas& canvas, const Rect& picture, const ViewerOverlays& overlays, const Viewer& viewer) {
  Painter paint(canvas);
  if (overlays.seekBar) PaintSeekBar(paint, picture, overlays);
  if (!overlays.message.empty()) PaintMessage(paint, picture, overlays.message);
  if (overlays.inspector) PaintInspector(paint, canvas, picture, viewer);
  if (overlays.help) PaintHelp(paint, picture);
}

std::optional<double> SeekBarFraction(const Rect& picture, int x, int y) {
  const Rect bar = SeekBar(picture);
  // A little taller than it looks, to be easy to hit.
  if (x < bar.x || x >= bar.x + bar.width || y < bar.y - 2 * bar.height || y >= bar.y + 3 * bar.height) {
    return std::nullopt;
  }
  return double(x - bar.x) / double(std::max(1, bar.width - 1));
}
