/*
 * Turns a name sent by the page into a ViewerAction by searching a fixed table from the top; it
 * keeps no state, so calls may come in any order.
 */
#include "app/web/page_actions.h"

namespace {

struct NamedAction {
  std::string_view name;
  ViewerAction action;
};

// The spelling has to match what the page sends, letter for letter. kClipProgress and kClipDone
// have no entry, so the page cannot name them.
constexpr NamedAction kPageActions[] = {
    {"togglePause", ViewerAction::kTogglePause},
    {"seekBack", ViewerAction::kSeekBack},
    {"seekForward", ViewerAction::kSeekForward},
    {"previousScene", ViewerAction::kPreviousScene},
    {"nextScene", ViewerAction::kNextScene},
    {"toStart", ViewerAction::kToStart},
    {"toEnd", ViewerAction::kToEnd},
    {"stepBack", ViewerAction::kStepBack},
    {"stepForward", ViewerAction::kStepForward},
    {"slower", ViewerAction::kSlower},
    {"faster", ViewerAction::kFaster},
    {"escape", ViewerAction::kEscape},
    {"quit", ViewerAction::kQuit},
    {"screenshot", ViewerAction::kScreenshot},
    {"toggleInspector", ViewerAction::kToggleInspector},
    {"toggleHelp", ViewerAction::kToggleHelp},
    {"toggleFullscreen", ViewerAction::kToggleFullscreen},
    {"break", ViewerAction::kBreak},
    {"seek", ViewerAction::kSeekTo},
    {"pointer", ViewerAction::kPointer},
    {"redraw", ViewerAction::kRedraw},
    {"markIn", ViewerAction::kMarkIn},
    {"markOut", ViewerAction::kMarkOut},
    {"writeClip", ViewerAction::kWriteClip},
};

}  // namespace

// The comparison is exact: "Quit" matches no entry, as the table has "quit", and yields nothing.
std::optional<ViewerAction> PageAction(std::string_view name) {
  for (const NamedAction& entry : kPageActions) {
    if (entry.name == name) return entry.action;
  }
  return std::nullopt;
}
