// The recorder's GIF clips in headless Chromium: a clip plays at the show's
// speed, as Chromium's own decoder times it and as an <img> plays it.
'use strict';
const assert = require('node:assert');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {serve} = require('../../tools/page-server/page_server');
const {launchChromium} = require('./headless_chromium');

const buildDir = process.env.MUD_BUILD_DIR;
const recorder = path.join(buildDir, 'bin', 'mudpinwheel-record');
const clipDir = path.join(buildDir, 'web-test', 'gif');
// 2.5 s of the colour-cycling scene on the slowest PC, where most frames
// have more than 256 colours (the colours turn while the frame is drawn) and
// so are drawn in several blocks of a GIF.
const kClip = ['--pc', '386sx-16', '--from', '36', '--duration', '2.5', '--scale', '1'];
const kClipMs = 2500;
const kWidth = 320, kHeight = 240;
const kFrameMs = 2 * 1796 / 125875 * 1000;  // a GIF frame: two retraces

let browser, server;

before(async () => {
  fs.rmSync(clipDir, {recursive: true, force: true});
  fs.mkdirSync(clipDir, {recursive: true});
  const run = spawnSync(recorder, ['--seed', '1', '--video', path.join(clipDir, 'clip.gif'), ...kClip],
                        {cwd: path.join(buildDir, 'data', 'pictures'), encoding: 'utf8'});
  assert.strictEqual(run.status, 0, run.stderr);
  fs.writeFileSync(path.join(clipDir, 'play.html'),
                   '<!doctype html><style>body { margin: 0 }</style><img src="clip.gif" alt="">');
  server = await serve([{prefix: '/', dir: clipDir}]);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The page playing the clip, which has `decoded`: the clip's frames as
// Chromium's ImageDecoder gives them, each with its duration in the file
// (ms), its start, the number of its colours and a hash of its pixels; and
// `hashOf(png)`, the hash of a picture in base64 PNG.
async function openClip() {
  const page = await browser.newPage({viewport: {width: kWidth, height: kHeight}});
  page.setDefaultTimeout(20000);
  await page.goto(`${server.url}/play.html`);
  await page.evaluate(async ({width, height}) => {
    const context = new OffscreenCanvas(width, height).getContext('2d', {willReadFrequently: true});
    const pixelsOf = (picture) => {
      context.drawImage(picture, 0, 0);
      return new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
    };
    const hash = (pixels) => pixels.reduce((h, p) => (Math.imul(h, 31) + p) >>> 0, 0);
    const decoder = new ImageDecoder({data: await (await fetch('clip.gif')).arrayBuffer(), type: 'image/gif'});
    await Promise.all([decoder.tracks.ready, decoder.completed]);
    window.decoded = [];
    let start = 0;
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
      const {image} = await decoder.decode({frameIndex: i});
      const pixels = pixelsOf(image);
      window.decoded.push({ms: image.duration / 1000, start, colours: new Set(pixels).size, hash: hash(pixels)});
      start += image.duration / 1000;
      image.close();
    }
    window.hashOf = async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const options = {colorSpaceConversion: 'none', premultiplyAlpha: 'none'};
      return hash(pixelsOf(await createImageBitmap(new Blob([bytes], {type: 'image/png'}), options)));
    };
  }, {width: kWidth, height: kHeight});
  return {page, frames: await page.evaluate(() => window.decoded)};
}

test('Chromium times a GIF clip as the show: one pass as long as the clip, each frame at its start', async () => {
  const {page, frames} = await openClip();
  assert.ok(frames.some((f) => f.colours > 256), 'no frame of more than 256 colours: the clip tests nothing');
  // Chromium (and Firefox and Safari) plays a frame of 10 ms or less for
  // 100 ms; its decoder gives the durations as the file has them.
  const played = frames.map((f) => (f.ms <= 10 ? 100 : f.ms));
  const pass = played.reduce((a, b) => a + b, 0);
  assert.ok(Math.abs(pass - kClipMs) < kFrameMs, `one pass takes ${pass} ms, the clip ${kClipMs} ms`);
  const slowed = frames.flatMap((f, i) => (played[i] === f.ms ? [] : [`frame ${i} at ${f.start} ms: ${f.ms} ms`]));
  assert.deepStrictEqual(slowed, [], 'frames that a browser shows longer, and all those after them later');
  await page.close();
});

// What the <img> shows, sampled as Chromium draws the page, is the frame of
// the clip due then: the time the player is behind the clip's timeline
// stays the same over more than a pass, to within a few frames' jitter.
test('an <img> plays a GIF clip at the show\'s speed, looping', async (t) => {
  const {page, frames} = await openClip();
  const clipMs = frames.reduce((a, f) => a + f.ms, 0);
  const cdp = await page.context().newCDPSession(page);
  const shots = [];
  cdp.on('Page.screencastFrame', ({data, metadata, sessionId}) => {
    shots.push({ms: metadata.timestamp * 1000, data});
    cdp.send('Page.screencastFrameAck', {sessionId}).catch(() => {});
  });
  await cdp.send('Page.startScreencast', {format: 'png', everyNthFrame: 1});
  await new Promise((resolve) => setTimeout(resolve, 1.4 * clipMs));
  await cdp.send('Page.stopScreencast');

  const framesOf = new Map();
  frames.forEach((f, i) => framesOf.set(f.hash, [...(framesOf.get(f.hash) ?? []), i]));
  // For each picture drawn, how long after its frame's start in the clip, a
  // pass apart taken away: that of the frame (among the equal ones) nearest
  // the picture before's.
  const samples = [];
  let unknown = 0;
  for (const shot of shots) {
    const candidates = framesOf.get(await page.evaluate((png) => window.hashOf(png), shot.data));
    if (!candidates) {
      ++unknown;
      continue;
    }
    const previous = samples.at(-1)?.behind;
    const unwrapped = (lag) => (previous === undefined ? lag : lag - Math.round((lag - previous) / clipMs) * clipMs);
    const lags = candidates.map((i) => unwrapped(shot.ms - frames[i].start));
    const nearest = (a, b) => (Math.abs(b - previous) < Math.abs(a - previous) ? b : a);
    const behind = previous === undefined ? lags[0] : lags.reduce(nearest);
    samples.push({ms: shot.ms, behind});
  }
  await page.close();
  assert.ok(unknown <= shots.length / 10, `${unknown} of ${shots.length} pictures drawn are no frame of the clip`);
  const span = samples.at(-1).ms - samples[0].ms;
  assert.ok(samples.length >= 20 && span > clipMs, `${samples.length} pictures over ${span} ms`);

  // The line through (time, behind): its slope is how much slower than its
  // own timeline the clip plays, which gives how long a pass takes.
  const n = samples.length;
  const meanMs = samples.reduce((a, s) => a + s.ms, 0) / n, meanBehind = samples.reduce((a, s) => a + s.behind, 0) / n;
  const slope = samples.reduce((a, s) => a + (s.ms - meanMs) * (s.behind - meanBehind), 0) /
                samples.reduce((a, s) => a + (s.ms - meanMs) ** 2, 0);
  const passMs = clipMs / (1 - slope);
  assert.ok(Math.abs(passMs / kClipMs - 1) < 0.05,
            `one pass took ${passMs.toFixed(0)} ms, the show's part is ${kClipMs} ms (the file says ${clipMs} ms)`);
  const late = samples.filter((s) => Math.abs(s.behind - meanBehind - slope * (s.ms - meanMs)) > 4 * kFrameMs);
  t.diagnostic(`one pass in ${passMs.toFixed(0)} ms; ${late.length} of ${n} pictures drawn more than 4 frames off`);
  assert.ok(late.length <= n / 10, `${late.length} of ${n} pictures more than four frames off their time`);
});
