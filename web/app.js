// The page's glue to the show's wasm module (mudpinwheel.js): it fetches the
// picture files, plays the show, draws its latest frame on every animation
// frame, and offers fullscreen.
'use strict';

const params = new URLSearchParams(location.search);
// Test hooks: ?fast=1 runs the virtual clock flat out; ?capture=K keeps the
// frame of retrace K for window.mud.capture().
const fast = params.get('fast') === '1';
const captureRetrace = Number(params.get('capture')) || 0;

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', {alpha: false});
const ended = document.getElementById('ended');
const endedText = document.getElementById('ended-text');

// A missing or unreadable file stays out of the file system, as on a PC.
const pictures = Promise.all(['datas1.dat', 'datas2.dat', 'datas3.dat'].map(async (name) => {
  try {
    const response = await fetch(name);
    return [name, response.ok ? new Uint8Array(await response.arrayBuffer()) : null];
  } catch {
    return [name, null];
  }
}));

// What the tests read.
window.mud = {
  firstFrameMs: null,  // performance.now() when the first frame was drawn
  status: null,        // the exit status once the show has ended
  retraces: () => Module._mud_retraces(),
  capture: () => readImage(Module._mud_capture()),
};

var Module = {
  print: (text) => console.log(text.replace(/\r$/, '')),  // DOS line ends
  onRuntimeInitialized: async () => {
    for (const [name, bytes] of await pictures) {
      if (bytes) Module.FS.writeFile(name, bytes);
    }
    requestAnimationFrame(draw);
    play();
  },
};

async function play() {
  ended.hidden = true;
  window.mud.status = null;
  const status = await Module.ccall('mud_play', 'number', ['number', 'number'],
                                    [fast ? 1 : 0, captureRetrace], {async: true});
  endedText.textContent = status === 0 ? 'The show has ended.'
                                       : `The show has ended (exit status ${status}).`;
  ended.hidden = false;
  window.mud.status = status;
}

// A WebImage of browser_sink.h: RGBA pointer, width, height, serial.
function readImage(pointer) {
  if (!pointer) return null;
  const [rgba, width, height, serial] = Module.HEAP32.subarray(pointer >> 2, (pointer >> 2) + 4);
  if (!width) return null;
  const data = new Uint8ClampedArray(Module.HEAPU8.buffer, rgba >>> 0, width * height * 4);
  return {image: new ImageData(data, width, height), serial};
}

let drawnSerial = 0;
function draw() {
  const frame = readImage(Module._mud_frame());
  if (frame && frame.serial !== drawnSerial) {
    if (canvas.width !== frame.image.width || canvas.height !== frame.image.height) {
      canvas.width = frame.image.width;
      canvas.height = frame.image.height;
    }
    context.putImageData(frame.image, 0, 0);
    drawnSerial = frame.serial;
    window.mud.firstFrameMs ??= performance.now();
  }
  requestAnimationFrame(draw);
}

// The largest 4:3 box whose width is a whole multiple of 320 device pixels,
// the graphics mode's width, or the largest that fits on a smaller screen.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  const scale = Math.floor(Math.min(innerWidth * ratio / 320, innerHeight * ratio / 240));
  const width = scale >= 1 ? 320 * scale / ratio : Math.min(innerWidth, innerHeight * 4 / 3);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${width * 3 / 4}px`;
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen();
}

addEventListener('resize', fit);
addEventListener('keydown', (event) => {
  if (event.key === 'F11') {
    event.preventDefault();
    toggleFullscreen();
  }
});
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
document.getElementById('again').addEventListener('click', play);
fit();
