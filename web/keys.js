// The page's keys, as the window binds them: which of the viewer's inputs
// (src/app/web/page_actions.cpp) a key press asks for, or null.
'use strict';

function inputForKey(event) {
  const {key, code, shiftKey: shift, ctrlKey: ctrl, altKey: alt, metaKey: meta} = event;
  // Ctrl+Break is "Cancel" on most systems; some send Pause with Ctrl.
  if (ctrl && (key === 'Cancel' || key === 'Pause' || code === 'Pause')) return 'break';
  if (alt && key === 'Enter') return 'toggleFullscreen';
  // The browser's own shortcuts (Ctrl with + and - zooms) are left alone.
  if (ctrl || alt || meta) return null;
  // Held down, only the keys that move through the show repeat.
  switch (key) {
    case 'ArrowLeft': return shift ? 'previousScene' : 'seekBack';
    case 'ArrowRight': return shift ? 'nextScene' : 'seekForward';
    case ',': return 'stepBack';
    case '.': return 'stepForward';
  }
  if (event.repeat) return null;
  switch (key) {
    case ' ': case 'p': case 'P': return 'togglePause';
    case 'PageUp': return 'previousScene';
    case 'PageDown': return 'nextScene';
    case 'Home': return 'toStart';
    case 'End': return 'toEnd';
    case '-': case '_': case '[': return 'slower';
    case '+': case '=': case ']': return 'faster';  // "+" is Shift and "=" on many keyboards
    case 'Escape': return 'escape';
    case 'q': case 'Q': return 'quit';
    case 'F12': return 'screenshot';
    case 'Tab': return 'toggleInspector';
    case 'F1': case 'h': case 'H': return 'toggleHelp';
    case 'f': case 'F': case 'F11': return 'toggleFullscreen';
    case 'i': case 'I': return 'markIn';
    case 'o': case 'O': return 'markOut';
    case 'c': case 'C': return 'writeClip';
  }
  return null;
}
