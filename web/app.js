// The page's glue to the show's wasm module (mudpinwheel.js): it fetches the
// picture files, plays the show through the viewer (src/app/web/), whose
// pictures screen.js draws, and queues the page's input for the viewer,
// which reads it whenever it waits.
//
// The address sets the show up as the window's options do: #t=30.5 begins
// there (and seeks there when it changes), ?seed=N fixes the cloud, ?speed=2
// the pace, ?paused=1 starts paused, ?loop=1 starts the show again at its end,
// ?pc=386sx-16 gives the work that PC's speed. The speeds and the picture
// files are the programs' own lists, in lists.js.
'use strict';

const ignore = (what, why) => console.warn(`mudpinwheel: ignoring ${what}: ${why}`);
const settings = readSettings();

// A missing or unreadable file stays out of the file system, as on a PC.
const pictures = Promise.all(kPictureFiles.map(async (name) => {
  try {
    const response = await fetch(name);
    return [name, response.ok ? new Uint8Array(await response.arrayBuffer()) : null];
  } catch {
    return [name, null];
  }
}));

// The start in #t=SECONDS, or null when there is none or it is no time.
function readStart() {
  const start = new URLSearchParams(location.hash.slice(1)).get('t');
  if (start === null) return null;
  if (/^\d+(\.\d*)?$/.test(start)) return Number(start);
  ignore(`t=${start}`, 'the start is in seconds, such as 30 or 12.5');
  return null;
}

// ?name=1 or ?name=0; anything else is ignored with a warning.
function readSwitch(query, name) {
  const value = query.get(name);
  if (value === null || value === '0') return false;
  if (value === '1') return true;
  ignore(`${name}=${value}`, `${name} is 1 (or 0)`);
  return false;
}

function readSettings() {
  const query = new URLSearchParams(location.search);
  const result = {seed: -1, start: readStart() ?? 0, speed: 1, paused: readSwitch(query, 'paused'),
                  loop: readSwitch(query, 'loop'), pc: query.get('pc') ?? 'instant'};
  const seed = query.get('seed'), speed = query.get('speed');
  if (seed !== null) {
    if (/^\d{1,10}$/.test(seed) && Number(seed) < 2 ** 32) result.seed = Number(seed);
    else ignore(`seed=${seed}`, 'the seed is a whole number below 2^32');
  }
  if (speed !== null) {
    // A Map holds only the speeds: no name inherited from Object is one.
    if (kSpeeds.has(speed)) result.speed = kSpeeds.get(speed);
    else ignore(`speed=${speed}`, `the speed is ${kSpeedNames}`);
  }
  return result;
}

// The viewer's input, read by browser_screen.cpp: {name, value} in order.
const input = {
  queue: [],
  wake: null,
  // Queues an input and wakes the viewer; a pointer move, a seek or a redraw
  // replaces one of its kind that is still waiting.
  push(name, value = 0) {
    const last = this.queue[this.queue.length - 1];
    if (last?.name === name && ['pointer', 'seek', 'redraw'].includes(name)) last.value = value;
    else this.queue.push({name, value});
    this.wake?.();
  },
  // Resolves once input is queued, or after `ms` (never when negative).
  wait(ms) {
    return new Promise((resolve) => {
      const timer = ms >= 0 ? setTimeout(() => this.wake(), Math.ceil(ms)) : undefined;
      this.wake = () => {
        clearTimeout(timer);
        this.wake = null;
        resolve();
      };
    });
  },
};

var Module = {
  print: (text) => console.log(text.replace(/\r$/, '')),  // DOS line ends
  printErr: (text) => console.warn(text),
  // What browser_screen.cpp calls.
  page: {input, layout: null, present, downloadPng, toggleFullscreen},
  onRuntimeInitialized: async () => {
    for (const [name, bytes] of await pictures) {
      if (bytes) Module.FS.writeFile(name, bytes);
    }
    ready = true;
    play(settings);
  },
};

let ready = false, playing = false;

async function play({start = 0, paused = false, speed = settings.speed}) {
  playing = true;
  input.queue.length = 0;
  Object.assign(window.mud, {status: null, presents: []});
  let status = null;
  try {
    status = await Module.ccall('mud_play', 'number', ['number', 'number', 'number', 'number', 'number', 'string'],
                                [settings.seed, start, paused ? 1 : 0, speed, settings.loop ? 1 : 0, settings.pc],
                                {async: true});
  } finally {
    playing = false;
  }
  statusText.textContent = status === 0 ? 'The show has ended.' : `The show has ended (exit status ${status}).`;
  window.mud.status = status;
}

// From the start again, at the speed it had; or from `seconds`.
function playAgain(seconds = 0) {
  if (ready && !playing) play({start: seconds, speed: latest?.speed});
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen();
}

// Where a pointer lies along the seek bar, 0..1.
function seekFraction(event) {
  const box = track.getBoundingClientRect();
  return Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
}

// To `at` (0..1) of the show.
function seekTo(at) {
  if (playing) input.push('seek', at);
  else if (latest) playAgain(at * latest.lastRetrace / kRetraceHz);
}
const seek = (event) => seekTo(seekFraction(event));

addEventListener('keydown', (event) => {
  const name = inputForKey(event);
  // Escape in fullscreen is the browser's: it leaves fullscreen.
  if (!name || (event.key === 'Escape' && document.fullscreenElement)) return;
  event.preventDefault();
  if (name === 'toggleFullscreen') toggleFullscreen();
  else if (playing) input.push(name);
  else if (name === 'togglePause' || name === 'toStart') playAgain();
});
addEventListener('resize', () => {
  layout();
  if (playing) input.push('redraw');
});
canvas.addEventListener('pointermove', () => playing && input.push('pointer', -1));
// A click on the picture pauses or resumes; a double-click, whose clicks
// pause and resume, toggles fullscreen.
canvas.addEventListener('click', () => {
  if (playing) input.push('togglePause');
  else playAgain();
});
canvas.addEventListener('dblclick', toggleFullscreen);
addEventListener('hashchange', () => {
  const start = readStart();
  if (start !== null && latest) seekTo(Math.min(1, start * kRetraceHz / latest.lastRetrace));
});
const seekbar = document.getElementById('seekbar');
seekbar.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) return;
  seekbar.setPointerCapture(event.pointerId);
  seek(event);
});
seekbar.addEventListener('pointermove', (event) => {
  if (seekbar.hasPointerCapture(event.pointerId)) seek(event);
});
// The buttons keep no focus, so that Space and Enter stay the viewer's keys.
pauseButton.addEventListener('click', () => {
  pauseButton.blur();
  if (playing) input.push('togglePause');
  else playAgain();
});
const fullscreenButton = document.getElementById('fullscreen');
fullscreenButton.addEventListener('click', () => {
  fullscreenButton.blur();
  toggleFullscreen();
});
document.addEventListener('fullscreenchange', () => {
  fullscreenButton.textContent = document.fullscreenElement ? 'Window' : 'Fullscreen';
});
layout();
