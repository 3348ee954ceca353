// The show in headless Chromium, served on 127.0.0.1, against the native
// recorder's frames of the same retraces.
'use strict';
const assert = require('node:assert');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const zlib = require('node:zlib');
const {chromium} = require('playwright-core');
const {serve} = require('./static_server');

const buildDir = process.env.MUD_BUILD_DIR;
const webDir = path.join(buildDir, 'web');
const refDir = path.join(buildDir, 'web-test', 'ref');
const recorder = path.join(buildDir, 'bin', 'mudpinwheel-record');
const kRetraceHz = 25175000 / (800 * 449);
const kStretchRetrace = 800, kCyclingRetrace = 2300;  // seed-independent frames
const kErrorReport = 'Runtime error 002 at 0000:0A3C.';

let browser, server;

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH`);
}

// Runs the native recorder in `cwd`, writing the frames of retraces
// first..last and end.png to refDir/NAME; returns its exit status.
function record(name, cwd, first, last) {
  const out = path.join(refDir, name);
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(refDir, {recursive: true});
  const run = spawnSync(recorder, ['--frames', out, '--first', String(first), '--last', String(last)], {cwd});
  return run.status;
}

before(async () => {
  assert.strictEqual(record('stretch', webDir, kStretchRetrace, kStretchRetrace), 0);
  assert.strictEqual(record('cycling', webDir, kCyclingRetrace, kCyclingRetrace), 0);
  const missingDir = path.join(refDir, 'pictures-without-datas1');
  fs.mkdirSync(missingDir, {recursive: true});
  fs.rmSync(path.join(missingDir, 'datas1.dat'), {force: true});
  for (const name of ['datas2.dat', 'datas3.dat']) fs.copyFileSync(path.join(webDir, name), path.join(missingDir, name));
  assert.strictEqual(record('missing', missingDir, 1, 0), 2);

  server = await serve([
    {prefix: '/missing/', dir: webDir, hide: ['datas1.dat']},
    {prefix: '/ref/', dir: refDir},
    {prefix: '/', dir: webDir},
  ]);
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({executablePath: findOnPath(['chromium', 'chromium-browser']), args});
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(query) {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  const console = [], errors = [];
  page.on('console', (message) => (message.type() === 'error' ? errors : console).push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + query);
  return {page, console, errors};
}

// Compares a frame in the page (the captured one, or the canvas as drawn)
// with a PNG of the native recorder; channels may differ by 2.
function compareWithReference(page, source, refUrl) {
  return page.evaluate(async ({source, refUrl}) => {
    let actual;
    if (source === 'capture') {
      actual = window.mud.capture().image;
    } else {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const canvas = document.getElementById('screen');
      actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    }
    const png = await (await fetch(refUrl)).blob();
    const bitmap = await createImageBitmap(png, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, bitmap.width, bitmap.height);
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
  }, {source, refUrl});
}

test('plays at 70 Hz from a first frame within a second, on little CPU', async (t) => {
  const {page, errors} = await openPage('/');
  await page.waitForFunction(() => window.mud.firstFrameMs !== null);
  const firstFrameMs = await page.evaluate(() => window.mud.firstFrameMs);
  assert.ok(firstFrameMs < 1000, `first frame after ${firstFrameMs} ms`);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busySeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  const sample = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < pixels.length; i += 4) sum = (sum * 31 + pixels[i] + pixels[i + 1] + pixels[i + 2]) >>> 0;
    return {ms: performance.now(), retraces: window.mud.retraces(), sum};
  });
  const start = await sample(), startBusy = await busySeconds();
  await page.waitForTimeout(10000);
  const end = await sample(), endBusy = await busySeconds();

  const seconds = (end.ms - start.ms) / 1000;
  const hz = (end.retraces - start.retraces) / seconds;
  assert.ok(Math.abs(hz / kRetraceHz - 1) < 0.02, `${hz.toFixed(3)} Hz`);
  assert.notStrictEqual(start.sum, end.sum, 'the picture did not change');
  const cpuShare = (endBusy - startBusy) / seconds;
  assert.ok(cpuShare < 0.3, `the page's main thread was busy ${(cpuShare * 100).toFixed(1)}% of the time`);
  assert.deepStrictEqual(errors, []);
  t.diagnostic(`first frame at ${firstFrameMs.toFixed(0)} ms, ${hz.toFixed(3)} Hz, main thread ${(cpuShare * 100).toFixed(1)}% busy`);
  await page.close();
});

for (const [scene, retrace] of [['stretch', kStretchRetrace], ['cycling', kCyclingRetrace]]) {
  test(`shows retrace ${retrace} of the ${scene} scene as the native recorder does`, async () => {
    const {page} = await openPage(`/?fast=1&capture=${retrace}`);
    await page.waitForFunction(() => window.mud.capture() !== null);
    const name = String(retrace).padStart(6, '0');
    const result = await compareWithReference(page, 'capture', `/ref/${scene}/${name}.png`);
    assert.deepStrictEqual(result, {size: '640x400', expectedSize: '640x400', differing: 0});
    await page.close();
  });
}

test('a missing datas1.dat stops the show with the run-time error report', async () => {
  const {page, console} = await openPage('/missing/?fast=1');
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(await page.evaluate(() => window.mud.status), 2);
  const result = await compareWithReference(page, 'canvas', '/ref/missing/end.png');
  assert.deepStrictEqual(result, {size: '640x400', expectedSize: '640x400', differing: 0});
  assert.ok(console.includes(kErrorReport), console.join('\n'));
  assert.match(await page.textContent('#ended'), /ended \(exit status 2\)/);

  await page.click('#again');
  await page.waitForFunction(() => window.mud.status !== null);
  assert.strictEqual(console.filter((line) => line === kErrorReport).length, 2);
  await page.close();
});

test('F11 and the button toggle fullscreen', async () => {
  const {page} = await openPage('/?fast=1');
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
