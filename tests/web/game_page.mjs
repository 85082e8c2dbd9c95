// What the browser tests share: a tally of checks, and the game's picture read off a page's
// screenshots as a player sees it (the canvas's place, whole pixels, bubbles, score, menu). A page
// here is anything with puppeteer's evaluate(fn, ...args) and screenshot({type: 'png'}): a
// puppeteer page, or tests/web/webdriver.mjs's.
//   BROWSER_TEST_SHOTS=DIR keeps the screenshots there.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {decodePng} from './png.mjs';

const shots = process.env.BROWSER_TEST_SHOTS || '';

// The zip unpacked into a fresh folder under games/bubblegrid/ of a site, as game sites serve
// uploads: {work, site}, work to be removed at the end.
export function unpackSite(zip, name) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `bubblegrid-${name}-`));
  const site = path.join(work, 'site');
  const folder = path.join(site, 'games', 'bubblegrid');
  fs.mkdirSync(folder, {recursive: true});
  execFileSync('unzip', ['-q', path.resolve(zip), '-d', folder]);
  return {work, site};
}

// Debian's chromium, headless, with nothing of its own on the network; its sandbox cannot run as
// root, and is off only there.
export function launchChromium(puppeteer, profile, extra = []) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`,
    ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
}

export const kW = 320;
export const kH = 240;

let passed = 0;
let failed = 0;
export function expect(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAIL: ${what}`);
  }
  return ok;
}
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The canvas's place in device pixels, as the page laid it out.
export async function canvasPlace(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {x: r.left * ratio, y: r.top * ratio, w: r.width * ratio, h: r.height * ratio, ratio,
      viewW: window.innerWidth * ratio, viewH: window.innerHeight * ratio};
  });
}

export async function screenshot(page, name) {
  const png = await page.screenshot({type: 'png', captureBeyondViewport: false});
  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, `${name}.png`), png);
  }
  return decodePng(png);
}

// The game's 320 x 240 picture read off a screenshot: one pixel from the middle of each scale x
// scale square, and whether every square is one colour throughout (whole pixels, no blur).
export function readPicture(shot, place) {
  const scale = Math.round(place.w / kW);
  const x0 = Math.round(place.x);
  const y0 = Math.round(place.y);
  const pixels = new Uint32Array(kW * kH);
  let uneven = 0;
  for (let y = 0; y < kH; y++) {
    for (let x = 0; x < kW; x++) {
      const first = shot.at(x0 + x * scale, y0 + y * scale);
      pixels[y * kW + x] = first;
      for (let dy = 0; dy < scale; dy++) {
        for (let dx = 0; dx < scale; dx++) {
          if (shot.at(x0 + x * scale + dx, y0 + y * scale + dy) !== first) {
            uneven++;
          }
        }
      }
    }
  }
  return {scale, pixels, uneven, at: (x, y) => pixels[y * kW + x]};
}

// A cell's bubble as the 8 x 8 pixels at its middle: bubbles of one colour are the same sprite,
// and the cursor's frame and the tiles lie only at the cell's edges.
export function bubbleLook(picture, c, r) {
  const parts = [];
  for (let y = 12; y < 20; y++) {
    for (let x = 12; x < 20; x++) {
      parts.push(picture.at(32 * c + x, 32 * r + 16 + y));
    }
  }
  return parts.join(',');
}

// Two neighbouring cells that hold the same bubble, the first found row by row.
export function findPair(picture) {
  for (let r = 0; r < 7; r++) {
    for (let c = 0; c < 10; c++) {
      const look = bubbleLook(picture, c, r);
      if (c < 9 && bubbleLook(picture, c + 1, r) === look) return [[c, r], [c + 1, r]];
      if (r < 6 && bubbleLook(picture, c, r + 1) === look) return [[c, r], [c, r + 1]];
    }
  }
  return null;
}

// How many different bubbles the board shows: a full board shows the five colours.
export function bubbleKinds(picture) {
  const kinds = new Set();
  for (let r = 0; r < 7; r++) {
    for (let c = 0; c < 10; c++) kinds.add(bubbleLook(picture, c, r));
  }
  return kinds.size;
}

export function region(picture, x, y, w, h) {
  const parts = [];
  for (let j = y; j < y + h; j++) {
    for (let i = x; i < x + w; i++) parts.push(picture.at(i, j));
  }
  return parts.join(',');
}
export const scoreArea = (picture) => region(picture, 240, 0, 80, 16);

// The board cells whose pixels differ between two pictures.
export function changedCells(a, b) {
  const cells = [];
  for (let r = 0; r < 7; r++) {
    for (let c = 0; c < 10; c++) {
      if (region(a, 32 * c, 32 * r + 16, 32, 32) !== region(b, 32 * c, 32 * r + 16, 32, 32)) {
        cells.push([c, r]);
      }
    }
  }
  return cells;
}

// Where a point of the game's picture is on the page, in CSS pixels.
export function pagePoint(place, x, y) {
  const scale = place.w / kW;
  return [(place.x + (x + 0.5) * scale) / place.ratio, (place.y + (y + 0.5) * scale) / place.ratio];
}
export const cellMiddle = (place, [c, r]) => pagePoint(place, 32 * c + 16, 32 * r + 32);

// Waits until the screen shows a full board: the canvas placed and five kinds of bubble on it.
// `where` gives the canvas's place in the screenshot (a framed game's is not the page's own).
export async function waitForBoard(page, name, where = () => canvasPlace(page), ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const place = await where();
    const shot = await screenshot(page, name);
    const picture = readPicture(shot, place);
    if (bubbleKinds(picture) === 5 || Date.now() > end) {
      return {place, shot, picture, board: bubbleKinds(picture) === 5};
    }
    await sleep(200);
  }
}

// The largest whole scale of 320 x 240 that fits the viewport's device pixels, and the canvas
// placed there on whole device pixels, centred.
export function checkFit(seen, label) {
  const {place, picture} = seen;
  const scale = Math.max(1, Math.min(Math.floor(place.viewW / kW), Math.floor(place.viewH / kH)));
  expect(Math.abs(place.w - kW * scale) < 0.01 && Math.abs(place.h - kH * scale) < 0.01,
    `${label}: the canvas is ${place.w} x ${place.h} device pixels, ${scale} x 320 x 240 fits`);
  expect(Math.abs(place.x - Math.round(place.x)) < 0.01 && Math.abs(place.y - Math.round(place.y)) < 0.01 &&
    Math.abs(place.x - (place.viewW - place.w) / 2) <= 1 && Math.abs(place.y - (place.viewH - place.h) / 2) <= 1,
  `${label}: the canvas sits centred on whole device pixels at ${place.x}, ${place.y}`);
  expect(picture.uneven === 0, `${label}: every game pixel is one ${scale} x ${scale} square (${picture.uneven} uneven)`);
  // Black around the canvas, and the game's picture to its edges: the top bar's corner is not black.
  const outside = seen.shot.at(Math.max(0, Math.round(place.x) - 2), Math.round(place.y + place.h / 2));
  expect(place.x < 2 || (outside & 0xffffff00) === 0, `${label}: black beside the canvas`);
}

// Escape, and the menu's panel over the board: the middle changes, the top left corner stays.
export async function escapeOpensMenu(page, place, name, shotName = name) {
  const before = readPicture(await screenshot(page, `${shotName}-before-menu`), place);
  await page.keyboard.press('Escape');
  await sleep(400);
  const menu = readPicture(await screenshot(page, `${shotName}-menu`), place);
  expect(region(menu, 110, 80, 100, 96) !== region(before, 110, 80, 100, 96) &&
    region(menu, 0, 16, 96, 32) === region(before, 0, 16, 96, 32), `${name}: Escape opens the menu panel over the board`);
}

// Selects a pair of neighbours of one colour with one press (`verb`, done by `press` at a page
// point) and pops it with a second on the same bubble; `between` runs once the pair is selected.
export async function selectAndPop(page, seen, name, verb, press, between = async () => {}) {
  const first = seen.picture;
  const pair = findPair(first);
  expect(pair !== null, `${name}: the board has two neighbouring bubbles of one colour`);
  const [x, y] = cellMiddle(seen.place, pair[0]);
  await press(x, y);
  await sleep(400);
  const selected = readPicture(await screenshot(page, `${name}-selected`), seen.place);
  const [pc, pr] = pair[1];
  expect(region(selected, 32 * pc, 32 * pr + 16, 32, 4) !== region(first, 32 * pc, 32 * pr + 16, 32, 4),
    `${name}: a ${verb} selects the group (its partner's tiles change)`);
  await between();
  await press(x, y);
  await sleep(400);
  const popped = readPicture(await screenshot(page, `${name}-popped`), seen.place);
  expect(bubbleLook(popped, ...pair[0]) !== bubbleLook(first, ...pair[0]), `${name}: a second ${verb} pops the group`);
  expect(scoreArea(popped) !== scoreArea(first), `${name}: the score changes`);
}

// In the page: an ear on the game's sound, installed once the game has started (a page of any
// engine can run it). SDL 2 writes each buffer of the game's sound into the output buffer of its
// processing node's callback; the ear reads every one after SDL has, with the context's time it
// is played at (the event's playbackTime), and cuts the signal into sounds at gaps of 20 ms:
// each sound's onset, length, peak and energy. It counts the node's calls too, so a test sees
// whether the device rests. With `analyser`, an AnalyserNode also hangs on every connection made
// to the context's destination from then on, and its peak is read every 10 ms: what reached the
// destination. Returns false where the game has no sound node (no Web Audio).
export function earInPage(analyser) {
  const sdl = document.getElementById('game').module.SDL2;
  const node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
  if (!node || !sdl.audioContext) return false;
  const context = sdl.audioContext;
  const ear = window.__ear = {calls: 0, frames: 0, sounds: [], heard: 0, rate: context.sampleRate,
    state: () => context.state};
  const rate = context.sampleRate;
  let current = null;
  const mix = node.onaudioprocess;
  node.onaudioprocess = function (event) {
    mix.call(this, event);
    ear.calls++;
    const out = event.outputBuffer;
    const start = typeof event.playbackTime === 'number' ? event.playbackTime : context.currentTime;
    const channels = [];
    for (let c = 0; c < out.numberOfChannels; c++) channels.push(out.getChannelData(c));
    for (let j = 0; j < out.length; j++) {
      let level = 0;
      let energy = 0;
      for (const data of channels) {
        level = Math.max(level, Math.abs(data[j]));
        energy += data[j] * data[j];
      }
      // Lengths in samples handed over, onsets in the engine's time: the first buffers after
      // the node is connected again may carry a time a buffer or two off.
      const frame = ear.frames++;
      if (level > 1e-3) {
        if (!current || frame - current.lastFrame > 0.02 * rate) {
          current = {onset: start + j / rate, firstFrame: frame, lastFrame: frame, peak: 0, energy: 0};
          ear.sounds.push(current);
        }
        current.lastFrame = frame;
        current.peak = Math.max(current.peak, level);
      }
      if (current && frame - current.lastFrame <= 0.02 * rate) current.energy += energy;
    }
  };
  if (analyser) {
    const tap = context.createAnalyser();
    tap.fftSize = 2048;
    const samples = new Float32Array(tap.fftSize);
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      const made = connect.call(this, target, ...rest);
      if (target === context.destination) connect.call(this, tap);
      return made;
    };
    setInterval(() => {
      tap.getFloatTimeDomainData(samples);
      for (const v of samples) ear.heard = Math.max(ear.heard, Math.abs(v));
    }, 10);
  }
  return true;
}

// What the ear has heard so far, and the node's calls; `clear` starts afresh.
export function earReadInPage(clear) {
  const ear = window.__ear;
  const got = {calls: ear.calls, heard: ear.heard, state: ear.state(),
    sounds: ear.sounds.map((s) => ({onset: s.onset, length: (s.lastFrame - s.firstFrame) / ear.rate, peak: s.peak,
      energy: s.energy}))};
  if (clear) {
    ear.sounds = [];
    ear.heard = 0;
  }
  return got;
}

// Plays each of the game's three sounds by mouse, as the ear (earInPage) listens: a click that
// selects a pair, a right click that cancels the selection, and a click that selects the pair
// again and one that pops it (which clears the tiles the cancel left). First a click beside the
// picture, a gesture that starts the audio context, which some browsers take a while to run.
// Returns the ear's reading, sounds in order: select, cancel, select, pop.
export async function playEverySound(page, place, name) {
  const read = () => page.evaluate(earReadInPage, true);
  await page.mouse.click(Math.max(1, place.x / place.ratio - 4), Math.max(1, place.y / place.ratio - 4));
  for (let i = 0; i < 50 && (await read()).state !== 'running'; i++) await sleep(100);
  await sleep(300);
  await read();
  const picture = readPicture(await screenshot(page, `${name}-sounds`), place);
  const pair = findPair(picture);
  if (!pair) return null;
  const [x, y] = cellMiddle(place, pair[0]);
  for (const button of ['left', 'right', 'left', 'left']) {
    await page.mouse.click(x, y, {button});
    await sleep(500);
  }
  await sleep(300);
  return read();
}

// Whether the ear heard the four sounds of playEverySound whole: each at its level, one after
// another, the two selects alike, a cancel far shorter than a select and a pop longer.
export function checkEverySound(got, name) {
  if (!expect(got !== null, `${name}: the board has a pair to play every sound`)) return;
  const sounds = got.sounds;
  const shown = sounds.map((s) => `${(1000 * s.length).toFixed(0)} ms at ${s.peak.toFixed(2)}`).join(', ');
  if (!expect(sounds.length === 4, `${name}: four sounds heard: select, cancel, select, pop (${shown})`)) return;
  expect(sounds.every((s) => s.peak > 0.05), `${name}: every sound is heard at its level (${shown})`);
  const [select, cancel, again, pop] = sounds;
  expect(Math.abs(select.energy - again.energy) < 0.05 * select.energy &&
    Math.abs(select.length - again.length) < 0.05 * select.length,
    `${name}: the second select sounds as the first (${(again.energy / select.energy).toFixed(3)} of its energy)`);
  expect(cancel.length < 0.6 * select.length && pop.length > 1.2 * select.length,
    `${name}: the cancel and the pop are sounds of their own lengths (${shown})`);
}

// A failure that stopped a test, and the closing count.
export function fail(error) {
  failed++;
  console.log(`FAIL: ${error.stack || error}`);
}
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
