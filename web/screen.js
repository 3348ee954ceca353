// The viewer's pictures on the page: browser_screen.cpp hands over each
// presentation (a frame, the overlays, where the show is), and the page
// draws the newest on its next animation frame, the frame on #screen, the
// overlays on #overlay over the whole stage, and the seek bar, the time and
// the buttons under the picture.
'use strict';

const kRetraceHz = 25175000 / (800 * 449);
const kControlsHeight = 36;  // CSS pixels, as in style.css

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', {alpha: false});
const overlay = document.getElementById('overlay');
const overlayContext = overlay.getContext('2d');
const controls = document.getElementById('controls');
const pauseButton = document.getElementById('pause');
const track = document.getElementById('track');
const played = document.getElementById('played');
const statusText = document.getElementById('status');

// What the tests read.
window.mud = {
  firstFrameMs: null,  // performance.now() when the first frame was drawn
  status: null,        // the exit status once the show has ended
  retrace: null,       // the retrace of the frame presented last
  shownRetrace: null,  // and of the one on the canvas
  lastRetrace: null,
  sceneStarts: [],     // the retraces the seek bar marks
  paused: null,
  speed: null,
  presents: [],        // the retrace of every presentation in this play
};

let latest = null;  // what the viewer presented last
let drawPending = false;

function present(state) {
  latest = state;
  const {retrace, lastRetrace, paused, speed, marks} = state;
  const sceneStarts = marks.map((at) => Math.round(at * lastRetrace));
  Object.assign(window.mud, {retrace, lastRetrace, paused, speed, sceneStarts});
  if (!state.ended) window.mud.presents.push(retrace);
  if (!drawPending) requestAnimationFrame(draw);
  drawPending = true;
}

// RGBA pixels in the module's memory, which moves when it grows.
function imageAt(pointer, width, height) {
  return new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4), width, height);
}

const drawn = {picture: 0, overlay: 0, marks: ''};
function draw() {
  drawPending = false;
  const s = latest;
  if (s.pictureSerial !== drawn.picture && s.width) {
    if (canvas.width !== s.width || canvas.height !== s.height) {
      canvas.width = s.width;
      canvas.height = s.height;
    }
    context.putImageData(imageAt(s.picture, s.width, s.height), 0, 0);
    drawn.picture = s.pictureSerial;
    window.mud.firstFrameMs ??= performance.now();
  }
  if (s.overlaySerial !== drawn.overlay) {
    if (s.overlay) {
      if (overlay.width !== s.overlayWidth || overlay.height !== s.overlayHeight) {
        overlay.width = s.overlayWidth;
        overlay.height = s.overlayHeight;
      }
      overlayContext.putImageData(imageAt(s.overlay, s.overlayWidth, s.overlayHeight), 0, 0);
    } else {
      overlayContext.clearRect(0, 0, overlay.width, overlay.height);
    }
    drawn.overlay = s.overlaySerial;
  }
  window.mud.shownRetrace = s.retrace;
  drawControls(s);
}

function drawControls(s) {
  played.style.width = `${Math.min(1, s.position) * 100}%`;
  if (s.marks.join() !== drawn.marks) {
    drawn.marks = s.marks.join();
    track.querySelectorAll('.mark').forEach((mark) => mark.remove());
    for (const at of s.marks) {
      const mark = document.createElement('div');
      mark.className = 'mark';
      mark.style.left = `${at * 100}%`;
      track.append(mark);
    }
  }
  const label = s.ended ? 'Play again' : s.paused ? 'Play' : 'Pause';
  if (pauseButton.textContent !== label) pauseButton.textContent = label;
  controls.classList.toggle('active', s.seekBar || s.ended);
  controls.classList.toggle('ended', s.ended);
  if (!s.ended) {
    const speed = s.speed === 1 ? '' : `  ×${s.speed < 1 ? `1/${1 / s.speed}` : s.speed}`;
    statusText.textContent = `${clock(s.retrace)} / ${clock(s.lastRetrace)}${speed}`;
  }
}

function clock(retrace) {
  const seconds = retrace / kRetraceHz;
  return `${Math.floor(seconds / 60)}:${(seconds % 60).toFixed(1).padStart(4, '0')}`;
}

// The largest 4:3 box whose width is a whole multiple of 320 device pixels,
// the graphics mode's width, or the largest that fits on a smaller screen;
// the controls go under it, or over its lower edge when there is no room.
function layout() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth, height = stage.clientHeight;
  const fit = (room) => {
    const scale = Math.floor(Math.min(width * ratio / 320, room * ratio / 240));
    return scale >= 1 ? 320 * scale / ratio : Math.max(1, Math.min(width, room * 4 / 3));
  };
  const underneath = fit(height - kControlsHeight) === fit(height);
  const pictureWidth = fit(underneath ? height - kControlsHeight : height), pictureHeight = pictureWidth * 3 / 4;
  const left = (width - pictureWidth) / 2;
  const top = (height - pictureHeight - (underneath ? kControlsHeight : 0)) / 2;
  Object.assign(canvas.style, {left: `${left}px`, top: `${top}px`, width: `${pictureWidth}px`,
                               height: `${pictureHeight}px`});
  Object.assign(controls.style, {left: `${left}px`, width: `${pictureWidth}px`,
                                 top: `${underneath ? top + pictureHeight : height - kControlsHeight}px`});
  const px = (v) => Math.round(v * ratio);
  Module.page.layout = {width: px(width), height: px(height), x: px(left), y: px(top),
                        pictureWidth: px(pictureWidth), pictureHeight: px(pictureHeight)};
}

function downloadPng(name, pointer, width, height) {
  const shot = document.createElement('canvas');
  shot.width = width;
  shot.height = height;
  shot.getContext('2d').putImageData(imageAt(pointer, width, height), 0, 0);  // a copy, made now
  shot.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }, 'image/png');
}
