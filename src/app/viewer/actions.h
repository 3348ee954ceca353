// What a viewer of the show can do, whatever the keys of its front end.
#pragma once

enum class ViewerAction {
  kTogglePause,
  kSeekBack,       // 5 s
  kSeekForward,
  kPreviousScene,
  kNextScene,
  kToStart,
  kStepBack,       // one retrace, while paused
  kStepForward,
  kSlower,
  kFaster,
  kQuit,
  kScreenshot,
  kToggleInspector,
  kToggleHelp,
  kToggleFullscreen,
  kBreak,          // a Ctrl-Break for the show
};

// The keys as both front ends bind them, for the help overlay and --help.
struct KeyHelp {
  const char* keys;
  const char* what;
};
extern const KeyHelp kViewerKeys[];
extern const int kViewerKeyCount;
