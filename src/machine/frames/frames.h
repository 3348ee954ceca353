// The machine draws each frame once, whoever watches, and hands it to the
// frame sink. It draws the frame's lines as the clock passes them, each from
// the state at its start, when the sink wants the frame.
#pragma once
#include <cstdint>

#include "machine/scanout/line_drawer.h"
#include "machine/scanout/line_sources.h"
#include "machine/state/frame_timing.h"
#include "machine/state/image.h"
#include "machine/state/machine_state.h"

// The frame a machine is drawing, a part of the machine beside its state,
// and the one it delivered last. That one stays as it is until the next
// frame that differs is delivered, so that a sink may keep showing it
// without a copy: the two images swap places instead.
struct FrameInProgress {
  Image image;      // the frame being drawn, reused from frame to frame
  Image delivered;  // the last frame delivered
  // What each one's lines were drawn from: lines of the same row and colours
  // are not drawn again, nor compared pixel by pixel.
  LineSources sources, deliveredSources;
  LineDrawer lines;
  bool drawing = false;  // its lines are drawn as the clock passes them
  // When the delivered image was drawn whole from one state (drawnWhole):
  // that state (in the 256-colour mode, the parts the picture comes from;
  // the rest is left as it was), and the text mode's blink phases (0 in the
  // 256-colour mode). A frame drawn whole from the same is that image, and
  // is not drawn again.
  VgaState drawnFrom;
  bool drawnWhole = false;
  unsigned drawnPhases = 0;
  bool same = false;  // the frame in progress is the delivered one
};

// Before the clock moves from Now() to `t` (no later than the next retrace):
// the lines of the frame in progress that start in (Now(), t].
void DrawLinesUpTo(Ticks t);
// At the start of retrace `retrace`: the frame just ended goes to the sink,
// which is then asked whether it wants the next one. The frame's lines
// that differ from the frame delivered before are marked with its new
// version; a frame with none is that frame again, of the same version.
void DeliverFrame(uint64_t retrace, Ticks time);
// The start of the next line to be drawn; none (the largest time) when no
// line of the frame in progress is still to be drawn.
Ticks NextLineToDraw();
// The sink has changed: before the frame's first line it is asked whether it
// wants the frame; later, the frame is composed at its retrace if it does.
void FrameSinkChanged();
