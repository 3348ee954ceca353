/*
 * Holds the help as static rows of keys and meaning; nothing here binds a key, so the rows have to
 * be kept in step with the bindings by hand.
 */
#include "app/viewer/actions.h"

// Short enough that the help fits a window of 320 x 240.
const KeyHelp kViewerKeys[] = {
    {"Space, P, click", "pause / resume"},
    {"Left / Right", "seek 5 s back / forward"},
    {"PgUp / PgDn", "previous / next scene (also Shift+Left / Right)"},
    {"Home / End", "the start / the last frame"},
    {", / .", "while paused: one frame back / forward"},
    {"- / + ([ / ])", "speed 1/4, 1/2, 1, 2, 4, 8"},
    {"Esc", "close the help or the inspector, leave fullscreen, or quit"},
    {"Q", "quit at once"},
    {"F12", "screenshot (PNG 1600x1200)"},
    {"Tab", "inspector on / off"},
    {"F1, H", "this help"},
    {"F, F11, Alt+Enter", "fullscreen (also a double-click)"},
    {"Ctrl+Break, Ctrl+C", "a break for the show"},
    {"I / O, C", "clip in / out; C writes it"},
    {"seek bar", "click or drag to seek"},
};
// Counted here, where the array's size is known: the header declares it without one, so sizeof
// cannot be used on it there.
const int kViewerKeyCount = int(sizeof kViewerKeys / sizeof kViewerKeys[0]);
