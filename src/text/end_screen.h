#pragma once

// The credits page in the 80x25 text mode, then 1000 frames of it wobbling
// along an ellipse through Preset Row Scan and Horizontal PEL Panning.
void EndScreen();
