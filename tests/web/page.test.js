// The show in headless Chromium, served on 127.0.0.1, against the native
// recorder's frames of the same retraces.
'use strict';
const assert = require('node:assert');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const zlib = require('node:zlib');
const {serve} = require('../../tools/page-server/page_server');
const {launchChromium} = require('./headless_chromium');

const buildDir = process.env.MUD_BUILD_DIR;
const webDir = path.join(buildDir, 'web');
const refDir = path.join(buildDir, 'web-test', 'ref');
const recorder = path.join(buildDir, 'bin', 'mudpinwheel-record');
const kRetraceHz = 25175000 / (800 * 449);
const kSeekRetraces = Math.round(5 * kRetraceHz);  // the arrow keys' 5 s
const kSeed = 7;
const kStretchRetrace = 800, kCyclingRetrace = 2300;
const kErrorReport = 'Runtime error 002 at 0000:0A3C.';
// The PCs the programs know, in their order.
const kPcNames = ['instant', '386sx-16', '386sx-16-floppy', '486dx2-66', '486dx2-66-isa', 'pentium-100'];

let browser, server;

// Runs the native recorder with `seed` (kSeed) in `cwd`, writing the frames of
// retraces first..last to refDir/NAME, and end.png when they reach the
// show's end; returns its exit status.
function record(name, first, last, {cwd = webDir, args = [], seed = kSeed} = {}) {
  const out = path.join(refDir, name);
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(refDir, {recursive: true});
  const run = spawnSync(recorder, ['--seed', String(seed), '--frames', out, '--first', String(first),
                                   '--last', String(last), ...args], {cwd});
  return run.status;
}

const kPastTheEnd = 99999;  // no retrace of the show

// The show's last retrace with these settings, as the recorder, refusing a
// range past it, names it.
function lastRetrace({cwd = webDir, args = [], seed = kSeed} = {}) {
  const run = spawnSync(recorder, ['--seed', String(seed), '--frames', path.join(refDir, 'past-the-end'), '--first',
                                   String(kPastTheEnd), ...args], {cwd, encoding: 'utf8'});
  const match = /the show ends at retrace (\d+)/.exec(run.stderr);
  assert.ok(run.status === 64 && match, run.stderr);
  return Number(match[1]);
}

// The show's last frame and the screen it leaves, refDir/NAME/end.png;
// returns the recorder's exit status.
const recordEnd = (name, options = {}) => {
  const last = lastRetrace(options);
  return record(name, last, last, options);
};

const frameName = (retrace) => `${String(retrace).padStart(6, '0')}.png`;

// The recorder's frame K, as a URL of the test server.
function referenceFrame(retrace) {
  const name = `frame-${retrace}`;
  if (!fs.existsSync(path.join(refDir, name, frameName(retrace)))) {
    assert.strictEqual(record(name, retrace, retrace), 0);
  }
  return `/ref/${name}/${frameName(retrace)}`;
}

// The address that starts the show paused at retrace K.
const pausedAt = (retrace) => `/?seed=${kSeed}&paused=1#t=${retrace / kRetraceHz}`;

before(async () => {
  const missingDir = path.join(refDir, 'pictures-without-datas1');
  fs.mkdirSync(missingDir, {recursive: true});
  fs.rmSync(path.join(missingDir, 'datas1.dat'), {force: true});
  for (const name of ['datas2.dat', 'datas3.dat']) {
    fs.copyFileSync(path.join(webDir, name), path.join(missingDir, name));
  }
  // Only the end: a retrace past the show's last.
  assert.strictEqual(recordEnd('missing', {cwd: missingDir}), 2);
  assert.strictEqual(recordEnd('whole'), 0);

  server = await serve([
    {prefix: '/missing/', dir: webDir, hide: ['datas1.dat']},
    {prefix: '/ref/', dir: refDir},
    {prefix: '/', dir: webDir},
  ]);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(address, viewport = {width: 1280, height: 800}) {
  const page = await browser.newPage({viewport});
  page.setDefaultTimeout(10000);
  const console = [], warnings = [], errors = [];
  page.on('console', (message) => {
    const type = message.type();
    (type === 'error' ? errors : type === 'warning' ? warnings : console).push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + address);
  return {page, console, warnings, errors};
}

// Waits until the canvas shows retrace K with the viewer paused.
function shownPaused(page, retrace) {
  return page.waitForFunction((k) => window.mud.paused && window.mud.shownRetrace === k, retrace);
}

// Compares the canvas as drawn (or a PNG the page can fetch) with a PNG of
// the native recorder; channels may differ by 2.
function compareWithReference(page, refUrl, actualUrl = null) {
  return page.evaluate(async ({refUrl, actualUrl}) => {
    const load = async (url) => {
      const bitmap = await createImageBitmap(await (await fetch(url)).blob(),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    let actual;
    if (actualUrl) {
      actual = await load(actualUrl);
    } else {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const canvas = document.getElementById('screen');
      actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    }
    const expected = await load(refUrl);
    const size = `${actual.width}x${actual.height}`, expectedSize = `${expected.width}x${expected.height}`;
    if (size !== expectedSize) return {size, expectedSize};
    let differing = 0;
    for (let i = 0; i < expected.data.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        if (Math.abs(actual.data[i + c] - expected.data[i + c]) > 2) {
          ++differing;
          break;
        }
      }
    }
    return {size, expectedSize, differing};
  }, {refUrl, actualUrl});
}

async function assertShowsPicture(page, refUrl, actualUrl = null) {
  const result = await compareWithReference(page, refUrl, actualUrl);
  assert.deepStrictEqual(result, {size: result.expectedSize, expectedSize: result.expectedSize, differing: 0}, refUrl);
}

const assertShowsRecorderFrame = (page, retrace) => assertShowsPicture(page, referenceFrame(retrace));

// The main thread's busy time so far, in seconds.
async function busyClock(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
}

test('plays at 70 Hz from a first frame within a second, on little CPU', async (t) => {
  const {page, errors} = await openPage('/');
  await page.waitForFunction(() => window.mud.firstFrameMs !== null);
  const firstFrameMs = await page.evaluate(() => window.mud.firstFrameMs);
  assert.ok(firstFrameMs < 1000, `first frame after ${firstFrameMs} ms`);

  const busySeconds = await busyClock(page);
  const sample = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < pixels.length; i += 4) sum = (sum * 31 + pixels[i] + pixels[i + 1] + pixels[i + 2]) >>> 0;
    return {ms: performance.now(), retraces: window.mud.retrace, sum};
  });
  // 4 s: 280 retraces, so that a retrace more or less is well inside the 2 %.
  const start = await sample(), startBusy = await busySeconds();
  await page.waitForTimeout(4000);
  const end = await sample(), endBusy = await busySeconds();

  const seconds = (end.ms - start.ms) / 1000;
  const hz = (end.retraces - start.retraces) / seconds;
  assert.ok(Math.abs(hz / kRetraceHz - 1) < 0.02, `${hz.toFixed(3)} Hz`);
  assert.notStrictEqual(start.sum, end.sum, 'the picture did not change');
  const cpuShare = (endBusy - startBusy) / seconds;
  assert.ok(cpuShare < 0.3, `the page's main thread was busy ${(cpuShare * 100).toFixed(1)}% of the time`);
  assert.deepStrictEqual(errors, []);
  t.diagnostic(`first frame at ${firstFrameMs.toFixed(0)} ms, ${hz.toFixed(3)} Hz, ` +
               `main thread ${(cpuShare * 100).toFixed(1)}% busy`);
  await page.close();
});

// The scene starts PgDn and PgUp go to from retrace r, as the seek bar marks them.
const nextSceneStart = (mud, r) => mud.sceneStarts.find((start) => start > r) ?? mud.lastRetrace;
const previousSceneStart = (mud, r) => mud.sceneStarts.filter((start) => start + 70 <= r).at(-1) ?? 1;

// Each case: where the page starts (a retrace, paused), the keys pressed,
// and the retrace it must then show as the recorder does.
const kSeeks = [
  {name: 'the first frame, from the address', from: 1, keys: [], to: () => 1},
  {name: 'the stretch scene, 5 s forward from before it', from: kStretchRetrace - kSeekRetraces,
   keys: ['ArrowRight'], to: () => kStretchRetrace},
  {name: 'the cycling scene, 5 s back from after it', from: kCyclingRetrace + kSeekRetraces, keys: ['ArrowLeft'],
   to: () => kCyclingRetrace},
  {name: 'a scene start, with PgDn twice from the first frame', from: 1, keys: ['PageDown', 'PageDown'],
   to: (mud) => nextSceneStart(mud, nextSceneStart(mud, 1))},
  {name: 'a scene start, with Shift+Left from well into its scene', from: 2500, keys: ['Shift+ArrowLeft'],
   to: (mud) => previousSceneStart(mud, 2500)},
  {name: 'the last frame, from an address past the end', from: 99999, keys: [], to: (mud) => mud.lastRetrace},
];

for (const {name, from, keys, to} of kSeeks) {
  test(`a seek to ${name} shows the recorder's frame`, async () => {
    const {page, errors} = await openPage(pausedAt(from));
    await page.waitForFunction(() => window.mud.paused && window.mud.shownRetrace !== null);
    for (const key of keys) {
      const before = await page.evaluate(() => window.mud.shownRetrace);
      await page.keyboard.press(key);
      await page.waitForFunction((r) => window.mud.shownRetrace !== r, before);
    }
    const target = to(await page.evaluate(() => window.mud));
    assert.ok(Number.isInteger(target) && target > 1 || keys.length === 0, `target ${target}`);
    await shownPaused(page, target);
    await assertShowsRecorderFrame(page, target);
    assert.deepStrictEqual(errors, []);
    await page.close();
  });
}

test('the last frame of the timeline is the recorder\'s last', async () => {
  const {page} = await openPage(pausedAt(99999));
  await page.waitForFunction(() => window.mud.paused && window.mud.shownRetrace !== null);
  const last = await page.evaluate(() => window.mud.lastRetrace);
  assert.strictEqual(record('after-last', last, last + 1), 0);
  assert.deepStrictEqual(fs.readdirSync(path.join(refDir, 'after-last')).sort(), [frameName(last), 'end.png']);
  await page.close();
});

test('paused, the page presents nothing new and its main thread idles', async (t) => {
  const {page} = await openPage(`/?seed=${kSeed}#t=20`);
  await page.waitForFunction(() => window.mud.presents.length > 10);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.mud.paused);
  await page.waitForTimeout(100);
  const busySeconds = await busyClock(page);
  const before = await page.evaluate(() => ({presents: window.mud.presents.length, retrace: window.mud.retrace}));
  const startBusy = await busySeconds();
  await page.waitForTimeout(1000);
  const cpuShare = await busySeconds() - startBusy;
  const after = await page.evaluate(() => ({presents: window.mud.presents.length, retrace: window.mud.retrace}));
  assert.deepStrictEqual(after, before);
  assert.ok(cpuShare < 0.03, `the main thread was busy ${(cpuShare * 100).toFixed(1)}% of the time`);
  await assertShowsRecorderFrame(page, before.retrace);

  await page.click('#pause');  // and on
  await page.waitForFunction((r) => !window.mud.paused && window.mud.retrace > r + 10, before.retrace);
  t.diagnostic(`paused: main thread ${(cpuShare * 100).toFixed(1)}% busy`);
  await page.close();
});

test('frame steps move exactly one retrace, forward and back', async () => {
  const {page} = await openPage(pausedAt(kStretchRetrace));
  await shownPaused(page, kStretchRetrace);
  for (const [key, retrace] of [['.', kStretchRetrace + 1], ['.', kStretchRetrace + 2], [',', kStretchRetrace + 1]]) {
    await page.keyboard.press(key);
    await shownPaused(page, retrace);
    await assertShowsRecorderFrame(page, retrace);
  }
  await page.close();
});

test('a click on the seek bar seeks there, on a mark to its scene start', async () => {
  const {page} = await openPage(pausedAt(100));
  await shownPaused(page, 100);
  const {lastRetrace: last, sceneStarts: starts} = await page.evaluate(() => window.mud);
  assert.ok(starts.length >= 4, `scene starts ${starts}`);
  const bar = await page.locator('#track').boundingBox();
  const retraceError = last / bar.width + 1;  // one pixel
  const clickAt = async (x, expected) => {
    const before = await page.evaluate(() => window.mud.shownRetrace);
    await page.mouse.click(x, bar.y + bar.height / 2);
    await page.waitForFunction((r) => window.mud.shownRetrace !== r, before);
    const shown = await page.evaluate(() => window.mud.shownRetrace);
    assert.ok(Math.abs(shown - expected) <= retraceError, `clicked for ${expected}, shows ${shown}`);
    await shownPaused(page, shown);
    await assertShowsRecorderFrame(page, shown);
  };
  await clickAt(bar.x + bar.width * 0.6, 0.6 * last);
  const mark = await page.locator('#track .mark').nth(2).boundingBox();
  await clickAt(mark.x + mark.width / 2, starts[2]);
  await page.close();
});

test('at speed 8 the show ends as it does at 1, its frames in order', async () => {
  const startSeconds = 60;
  const {page} = await openPage(`/?seed=${kSeed}#t=${startSeconds}`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  const startMs = Date.now();
  for (let i = 0; i < 3; ++i) await page.keyboard.press(']');
  await page.waitForFunction(() => window.mud.status !== null, null, {timeout: 20000});
  const wallSeconds = (Date.now() - startMs) / 1000;
  const {status, speed, presents, lastRetrace: last} = await page.evaluate(() => window.mud);
  assert.strictEqual(status, 0);
  assert.strictEqual(speed, 8);
  assert.ok(presents.length > 50, `${presents.length} presented`);
  assert.ok(presents.every((retrace, i) => i === 0 || retrace > presents[i - 1]), 'presented out of order');
  const showSeconds = (last - startSeconds * kRetraceHz) / kRetraceHz;
  assert.ok(wallSeconds < showSeconds / 3, `${showSeconds.toFixed(1)} s of show took ${wallSeconds.toFixed(1)} s`);
  await assertShowsPicture(page, '/ref/whole/end.png');
  await page.close();
});

for (const key of ['Escape', 'q']) {
  test(`${key} quits at once with status 255`, async () => {
    const {page} = await openPage(`/?seed=${kSeed}`);
    await page.waitForFunction(() => window.mud.presents.length > 0);
    await page.evaluate(() => {  // the times of the key and of the end
      let status = null;
      Object.defineProperty(window.mud, 'status', {get: () => status, set: (value) => {
        status = value;
        window.endMs = performance.now();
      }});
      addEventListener('keydown', () => { window.keyMs = performance.now(); }, {capture: true});
    });
    await page.keyboard.press(key);
    await page.waitForFunction(() => window.mud.status !== null);
    const {status, ms} = await page.evaluate(() => ({status: window.mud.status, ms: window.endMs - window.keyMs}));
    assert.strictEqual(status, 255);
    assert.ok(ms < 100, `${ms} ms`);
    assert.match(await page.textContent('#status'), /ended \(exit status 255\)/);
    assert.strictEqual(await page.textContent('#pause'), 'Play again');
    await page.close();
  });
}

test('Ctrl+Break is a break for the show, which acts on it as in the recorder', async () => {
  assert.strictEqual(recordEnd('break', {args: ['--break-at', '70000']}), 255);
  const {page, console} = await openPage(`/?seed=${kSeed}&speed=8#t=70`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  await page.keyboard.press('Control+Pause');
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(await page.evaluate(() => window.mud.status), 255);
  assert.ok(console.includes('^C'), console.join('\n'));
  await assertShowsPicture(page, '/ref/break/end.png');
  await page.close();
});

test('F12 downloads the frame at 1600 x 1200 as the recorder scales it', async () => {
  const {page} = await openPage(pausedAt(kCyclingRetrace));
  await shownPaused(page, kCyclingRetrace);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  assert.strictEqual(download.suggestedFilename(), `mudpinwheel-${frameName(kCyclingRetrace)}`);
  const shotDir = path.join(refDir, 'screenshot');
  fs.mkdirSync(shotDir, {recursive: true});
  await download.saveAs(path.join(shotDir, 'page.png'));
  assert.strictEqual(record('large', kCyclingRetrace, kCyclingRetrace, {args: ['--size', '1600x1200']}), 0);
  const result = await compareWithReference(page, `/ref/large/${frameName(kCyclingRetrace)}`,
                                            '/ref/screenshot/page.png');
  assert.deepStrictEqual(result, {size: '1600x1200', expectedSize: '1600x1200', differing: 0});
  await page.close();
});

test('Tab and H draw the inspector and the help over the picture, never into it', async () => {
  const {page} = await openPage(pausedAt(kStretchRetrace));
  await shownPaused(page, kStretchRetrace);
  const overlayPixels = () => page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const overlay = document.getElementById('overlay');
    const data = overlay.getContext('2d').getImageData(0, 0, overlay.width, overlay.height).data;
    let painted = 0;
    for (let i = 3; i < data.length; i += 4) painted += data[i] !== 0;
    return painted;
  });
  const press = async (key) => {
    const presents = await page.evaluate(() => window.mud.presents.length);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.mud.presents.length > n, presents);
  };
  assert.strictEqual(await overlayPixels(), 0);
  for (const key of ['Tab', 'h']) {
    await press(key);
    assert.ok(await overlayPixels() > 10000, `${key} painted nothing`);
    await assertShowsRecorderFrame(page, kStretchRetrace);
    await press(key);
    assert.strictEqual(await overlayPixels(), 0, `${key} again left the overlay`);
  }
  await page.close();
});

test('a missing datas1.dat stops the show with the run-time error report', async () => {
  const {page, console} = await openPage(`/missing/?seed=${kSeed}&speed=8`);
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(await page.evaluate(() => window.mud.status), 2);
  await assertShowsPicture(page, '/ref/missing/end.png');
  assert.ok(console.includes(kErrorReport), console.join('\n'));
  assert.match(await page.textContent('#status'), /ended \(exit status 2\)/);

  await page.click('#pause');  // Play again
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(console.filter((line) => line === kErrorReport).length, 2);
  await page.close();
});

test('bad address settings are ignored with a warning each', async () => {
  const {page, warnings} = await openPage('/?seed=-3&speed=3&paused=yes&loop=always#t=soon');
  await page.waitForFunction(() => window.mud.presents.length > 0);
  assert.deepStrictEqual(warnings.map((w) => w.match(/ignoring (\w+)=/)?.[1]).sort(),
                         ['loop', 'paused', 'seed', 'speed', 't']);
  assert.deepStrictEqual(await page.evaluate(() => ({speed: window.mud.speed, paused: window.mud.paused})),
                         {speed: 1, paused: false});
  await page.close();
});

// Names that every JavaScript object has are no speed and no PC either.
for (const name of ['__proto__', 'toString', 'constructor', 'hasOwnProperty', '']) {
  test(`speed=${name} and pc=${name} are ignored with a warning, the show at 1 on the instant PC`, async () => {
    const {page, warnings} = await openPage(`/?seed=${kSeed}&speed=${name}&pc=${name}`);
    await page.waitForFunction(() => window.mud.presents.length > 0);
    assert.deepStrictEqual(warnings.filter((w) => /ignoring/.test(w)).sort(),
                           [`mudpinwheel: ignoring pc=${name}: the PC is one of ${kPcNames.join(', ')}`,
                            `mudpinwheel: ignoring speed=${name}: the speed is 1/4, 1/2, 1, 2, 4 or 8`]);
    assert.strictEqual(await page.evaluate(() => window.mud.speed), 1);
    await page.close();
  });
}

test('a new #t= in the address seeks there', async () => {
  const {page} = await openPage(pausedAt(100));
  await shownPaused(page, 100);
  await page.evaluate(() => { location.hash = '#t=30'; });
  const target = Math.round(30 * kRetraceHz);
  await shownPaused(page, target);
  await assertShowsRecorderFrame(page, target);
  await page.close();
});

test('End shows the last frame paused; a click on the picture plays on', async () => {
  const {page} = await openPage(`/?seed=${kSeed}#t=70`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  await page.keyboard.press('End');
  const last = await page.evaluate(() => window.mud.lastRetrace);
  await shownPaused(page, last);
  await page.click('#screen');
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(await page.evaluate(() => window.mud.status), 0);
  await page.close();
});

test('with ?loop=1 the show starts again at its end', async () => {
  const {page} = await openPage(`/?seed=${kSeed}&speed=8&loop=1#t=79`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  await page.waitForFunction(() => window.mud.presents.some((r, i) => i > 0 && r < window.mud.presents[i - 1]),
                             null, {timeout: 20000});
  assert.strictEqual(await page.evaluate(() => window.mud.status), null);
  await page.close();
});

test('while playing the buttons show in full and the seek bar keeps its width', async () => {
  const {page} = await openPage(`/?seed=${kSeed}`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  await page.mouse.move(0, 0);  // not over the controls
  await page.waitForTimeout(2500);  // the seek bar fades
  const look = () => page.evaluate(() => ({
    button: getComputedStyle(document.getElementById('pause')).opacity,
    controls: getComputedStyle(document.getElementById('controls')).opacity,
    bar: document.getElementById('seekbar').getBoundingClientRect().width,
  }));
  const before = await look();
  assert.strictEqual(before.button, '1');
  assert.strictEqual(before.controls, '1');
  for (const key of ['[', '[']) await page.keyboard.press(key);  // the label grows by the speed
  await page.waitForFunction(() => window.mud.speed === 0.25);
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('1/4'));
  assert.strictEqual((await look()).bar, before.bar);
  await page.close();
});

test('F11 and the button toggle fullscreen', async () => {
  const {page} = await openPage('/');
  await page.waitForFunction(() => window.mud.firstFrameMs !== null);
  const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.strictEqual(await fullscreen(), 'stage');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.strictEqual(await fullscreen(), 'stage');
  await page.close();
});

test('the wasm module and its JavaScript are under 300 KB gzipped', () => {
  const gzipped = ['mudpinwheel.wasm', 'mudpinwheel.js']
      .map((name) => zlib.gzipSync(fs.readFileSync(path.join(webDir, name))).length)
      .reduce((a, b) => a + b);
  assert.ok(gzipped < 300 * 1024, `${gzipped} bytes`);
});

// The page's own controls.

test('at 1280 x 900 the end message is shown in full', async () => {
  const {page} = await openPage(`/missing/?seed=${kSeed}&speed=8`, {width: 1280, height: 900});
  await page.waitForFunction(() => window.mud.status !== null);
  await page.waitForFunction(() => document.getElementById('controls').classList.contains('ended'));
  const status = await page.evaluate(() => {
    const element = document.getElementById('status');
    return {text: element.textContent, fits: element.scrollWidth <= element.clientWidth};
  });
  assert.deepStrictEqual(status, {text: 'The show has ended (exit status 2).', fits: true});
  await page.close();
});

test('the help button opens the help, which says how the page chooses the PC', async () => {
  const {page} = await openPage(`/?seed=${kSeed}&pc=486dx2-66&paused=1#t=${kStretchRetrace / kRetraceHz}`);
  await page.waitForFunction(() => window.mud.paused && window.mud.presents.length > 0);
  await page.click('#help');
  await page.waitForFunction(() => window.mud.help !== null && window.mud.help !== undefined);
  assert.deepStrictEqual(await page.evaluate(() => window.mud.help), {pc: '486dx2-66', pcChoice: '?pc=NAME'});
  await page.click('#help');
  await page.waitForFunction(() => window.mud.help === null);
  await page.close();
});

test('the speed and the PC are chosen from lists of the programs\' own', async () => {
  const {page} = await openPage(`/?seed=${kSeed}#t=20`);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  const options = (id) => page.evaluate((id) => [...document.getElementById(id).options].map((o) => o.value), id);
  assert.deepStrictEqual((await options('speed')).map(Number), [0.25, 0.5, 1, 2, 4, 8]);
  assert.deepStrictEqual(await options('pc'), kPcNames);
  await page.selectOption('#speed', '4');
  await page.waitForFunction(() => window.mud.speed === 4);
  await page.keyboard.press('[');  // the list follows the keys
  await page.waitForFunction(() => document.getElementById('speed').value === '2');
  await page.selectOption('#pc', '386sx-16');
  await page.waitForURL(/\?seed=7&pc=386sx-16#t=\d+\.\d{3}$/);
  await page.waitForFunction(() => window.mud.presents.length > 0);
  assert.strictEqual(await page.inputValue('#pc'), '386sx-16');
  await page.close();
});

test('a link copied at a moment opens there, with the cloud it had', async () => {
  const {page} = await openPage(`/?paused=1#t=${kStretchRetrace / kRetraceHz}`);  // a seed from the clock
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await shownPaused(page, kStretchRetrace);
  await page.keyboard.press('.');
  await shownPaused(page, kStretchRetrace + 1);
  await page.click('#link');
  await page.waitForFunction(() => window.mud.link !== undefined);
  const link = await page.evaluate(() => window.mud.link);
  assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), link);
  assert.match(link, /\?paused=1&seed=\d+#t=\d+\.\d{3}$/);
  const seed = Number(new URL(link).searchParams.get('seed'));
  const name = `frame-${kStretchRetrace + 1}-seed-${seed}`;
  assert.strictEqual(record(name, kStretchRetrace + 1, kStretchRetrace + 1, {seed}), 0);
  const {page: opened} = await openPage(link.slice(server.url.length));
  await shownPaused(opened, kStretchRetrace + 1);
  await assertShowsPicture(opened, `/ref/${name}/${frameName(kStretchRetrace + 1)}`);
  await page.close();
  await opened.close();
});

test('I and O mark the clip on the seek bar, and C says how to record it', async () => {
  const {page} = await openPage(pausedAt(kStretchRetrace));
  await shownPaused(page, kStretchRetrace);
  await page.keyboard.press('i');
  await page.keyboard.press('ArrowRight');
  const out = kStretchRetrace + kSeekRetraces;
  await shownPaused(page, out);
  await page.keyboard.press('o');
  await page.waitForFunction(() => document.querySelectorAll('#track .clip-mark').length === 2);
  const marks = await page.evaluate(() => [...document.querySelectorAll('#track .clip-mark')]
      .map((mark) => parseFloat(mark.style.left) / 100));
  const last = await page.evaluate(() => window.mud.lastRetrace);
  assert.deepStrictEqual(marks.map((at) => Math.round(at * last)), [kStretchRetrace, out]);
  const command = `mudpinwheel-record --seed ${kSeed} --first ${kStretchRetrace} --last ${out} --video clip.mp4`;
  const said = page.waitForEvent('console', (message) => message.text().endsWith(command));
  await page.keyboard.press('c');
  await said;
  await page.close();
});

test('?crt=1 multiplies the picture by the CRT look at its device pixels', async () => {
  const {page} = await openPage(`/?seed=${kSeed}&paused=1&crt=1#t=${kStretchRetrace / kRetraceHz}`);
  await shownPaused(page, kStretchRetrace);
  await page.waitForFunction(() => document.getElementById('crt').width > 1);
  const crt = await page.evaluate(() => {
    const look = document.getElementById('crt'), screen = document.getElementById('screen');
    const rows = [];
    const data = look.getContext('2d').getImageData(1, 0, 1, look.height).data;  // a green stripe
    for (let y = 0; y < look.height; ++y) rows.push(data[4 * y + 1]);
    const box = (e) => JSON.stringify(e.getBoundingClientRect());
    return {blend: getComputedStyle(look).mixBlendMode, over: box(look) === box(screen),
            height: look.height, pictureHeight: Math.round(screen.getBoundingClientRect().height * devicePixelRatio),
            darkest: Math.min(...rows), brightest: Math.max(...rows)};
  });
  assert.deepStrictEqual({blend: crt.blend, over: crt.over, height: crt.height, brightest: crt.brightest},
                         {blend: 'multiply', over: true, height: crt.pictureHeight, brightest: 255});
  assert.ok(crt.darkest < 200, `scan lines: the darkest row is ${crt.darkest}`);
  const {page: plain} = await openPage(pausedAt(kStretchRetrace));
  await shownPaused(plain, kStretchRetrace);
  assert.strictEqual(await plain.evaluate(() => getComputedStyle(document.getElementById('crt')).display), 'none');
  await page.close();
  await plain.close();
});
