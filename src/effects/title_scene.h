#pragma once

// The plasma cloud under the rainbow turning one entry a frame, with the
// title text redrawn over it, until SceneCounter reaches 300.
void TitleScene();
// The title's 23 text items, in drawing order.
void DrawTitleText();
