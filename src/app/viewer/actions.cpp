#include "app/viewer/actions.h"

const KeyHelp kViewerKeys[] = {
    {"Space, P", "pause / resume"},
    {"Left / Right", "seek 5 s back / forward"},
    {"PgUp / PgDn", "previous / next scene (also Shift+Left / Right)"},
    {"Home", "the start of the show"},
    {", / .", "while paused: one frame back / forward"},
    {"- / + ([ / ])", "speed 1/4, 1/2, 1, 2, 4, 8"},
    {"Esc, Q", "quit at once"},
    {"F12", "screenshot (PNG, 1600 x 1200)"},
    {"Tab", "inspector on / off"},
    {"F1, H", "this help"},
    {"Alt+Enter, F11", "fullscreen"},
    {"Ctrl+Break", "a break for the show"},
};
const int kViewerKeyCount = int(sizeof kViewerKeys / sizeof kViewerKeys[0]);
