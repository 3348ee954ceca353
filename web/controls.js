// The page's controls beside the viewer's keys: a help button, the speed and
// the PC to choose, a link to the moment shown, the clip's in and out marks
// on the seek bar, and with ?crt=1 the CRT look, its pattern multiplied over
// the picture by the browser's compositor.
'use strict';

const helpButton = document.getElementById('help');
const speedChoice = document.getElementById('speed');
const pcChoice = document.getElementById('pc');
const linkButton = document.getElementById('link');
const crtCanvas = document.getElementById('crt');
const crtOn = readSwitch(new URLSearchParams(location.search), 'crt');

// The buttons keep no focus, so that Space and Enter stay the viewer's keys.
function onPress(element, action) {
  element.addEventListener(element.tagName === 'SELECT' ? 'change' : 'click', () => {
    action();
    element.blur();
  });
}

const speedLabel = (speed) => `×${speed < 1 ? `1/${1 / speed}` : speed}`;

// The speeds from the programs' list (lists.js), the PCs from the module
// once it runs.
function fillChoices() {
  for (const speed of new Set(kSpeeds.values())) {
    speedChoice.add(new Option(speedLabel(speed), String(speed)));
  }
  const pc = new URLSearchParams(location.search).get('pc') ?? 'instant';
  for (const name of Module.ccall('mud_pc_names', 'string').split(',')) {
    pcChoice.add(new Option(name, name, false, name === pc));
  }
}

// The viewer has slower and faster: as many steps as it takes.
function chooseSpeed(speed) {
  if (!playing || !latest) return;
  const speeds = [...speedChoice.options].map((option) => Number(option.value));
  const steps = speeds.indexOf(speed) - speeds.indexOf(latest.speed);
  for (let i = 0; i < Math.abs(steps); ++i) input.push(steps > 0 ? 'faster' : 'slower');
}

// The address with the seed the cloud was drawn with, paused or not as now,
// and #t= at the frame shown.
function linkHere() {
  const query = new URLSearchParams(location.search);
  if (!query.has('seed')) query.set('seed', String(Module._mud_seed()));
  if (latest?.paused) query.set('paused', '1');
  else query.delete('paused');
  const seconds = (latest?.retrace ?? 0) / kRetraceHz;
  return `${location.origin}${location.pathname}?${query}#t=${seconds.toFixed(3)}`;
}

async function copyLink() {
  const link = linkHere();
  window.mud.link = link;
  let copied = true;
  try {
    await navigator.clipboard.writeText(link);
  } catch {
    copied = false;
  }
  linkButton.textContent = copied ? 'Copied' : 'Link';
  linkButton.title = copied ? `Copied: ${link}` : link;
  setTimeout(() => { linkButton.textContent = 'Link'; }, 2000);
}

// Another PC is another timeline: the page starts again there, at the same time.
function choosePc(name) {
  const query = new URLSearchParams(location.search);
  query.set('pc', name);
  const seconds = (latest?.retrace ?? 0) / kRetraceHz;
  location.assign(`${location.pathname}?${query}#t=${seconds.toFixed(3)}`);
}

// The clip's marks, as the seek bar in the window shows them.
function drawClipMarks(clipIn, clipOut) {
  for (const [name, at] of [['in', clipIn], ['out', clipOut]]) {
    let mark = track.querySelector(`.clip-${name}`);
    if (at < 0) {
      mark?.remove();
      continue;
    }
    if (!mark) {
      mark = document.createElement('div');
      mark.className = `clip-mark clip-${name}`;
      track.append(mark);
    }
    mark.style.left = `${at * 100}%`;
  }
}

// The pattern at the picture's device pixels, laid exactly over it.
let crtSize = '';
function layoutCrt() {
  if (!crtOn || !ready) return;
  const ratio = window.devicePixelRatio || 1;
  const {left, top, width, height} = canvas.style;
  Object.assign(crtCanvas.style, {left, top, width, height, display: 'block'});
  const w = Math.round(parseFloat(width) * ratio), h = Math.round(parseFloat(height) * ratio);
  if (`${w}x${h}` === crtSize || !w || !h) return;
  crtSize = `${w}x${h}`;
  crtCanvas.width = w;
  crtCanvas.height = h;
  const pattern = Module._mud_crt_pattern(w, h);  // at once: ccall may answer in a promise
  crtCanvas.getContext('2d').putImageData(imageAt(pattern, w, h), 0, 0);
}

Module.page.controls = ({clipIn, clipOut, help, pc, pcChoice: choice}) => {
  window.mud.help = help ? {pc, pcChoice: choice} : null;
  drawClipMarks(clipIn, clipOut);
  if (document.activeElement !== speedChoice && latest) speedChoice.value = String(latest.speed);
};

// The lists once the module runs, the look once the show is ready to play.
const startShow = Module.onRuntimeInitialized;
Module.onRuntimeInitialized = async () => {
  fillChoices();
  await startShow();
  layoutCrt();
};

onPress(helpButton, () => playing && input.push('toggleHelp'));
onPress(speedChoice, () => chooseSpeed(Number(speedChoice.value)));
onPress(pcChoice, () => choosePc(pcChoice.value));
onPress(linkButton, copyLink);
addEventListener('resize', layoutCrt);
