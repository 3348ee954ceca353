// What a viewer of the show can be asked, whatever the keys and pointer of
// its front end: the input a screen gathers and hands over.
#pragma once
#include <vector>

enum class ViewerAction {
  kTogglePause,
  kSeekBack,  // 5 s
  kSeekForward,
  kPreviousScene,
  kNextScene,
  kToStart,
  kToEnd,     // the last frame
  kStepBack,  // one retrace, while paused
  kStepForward,
  kSlower,
  kFaster,
  kEscape,  // closes the help and the inspector, else leaves fullscreen, else quits
  kQuit,
  kScreenshot,
  kToggleInspector,
  kToggleHelp,
  kToggleFullscreen,
  kBreak,    // a Ctrl-Break for the show
  kSeekTo,   // `at`: a fraction (0..1) of the show, from the seek bar
  kPointer,  // the pointer moved over the picture; `at`: where along the seek bar, or below 0 off it
  kRedraw,   // what is shown was lost (exposed, resized): show it again
  kClose,    // the window was closed or the program was told to end
  kMarkIn,   // the clip begins at the frame shown
  kMarkOut,  // and ends there
  kWriteClip,
  kClipProgress,  // from the screen: `at` of the clip is written (0..1)
  kClipDone,      // from the screen: the clip's writer ended with `status`
};

struct ViewerInput {
  ViewerAction action;
  double at = -1;
  int status = 0;  // kClose: the exit status the program was told to end with, 0: a close (255); kClipDone: the writer's
};

using ViewerInputs = std::vector<ViewerInput>;

// The keys as both front ends bind them, for the help overlay and --help.
struct KeyHelp {
  const char* keys;
  const char* what;
};
extern const KeyHelp kViewerKeys[];
extern const int kViewerKeyCount;
