// The browser package played in Debian's chromium, headless, from a loopback server that serves
// it from a subfolder, as game sites serve uploads. Everything is judged from screenshots: the
// canvas's place and size, its whole pixels, the board's bubbles, the score's digits, the
// cursor's frame and the menu's panel, read off the screen as a player sees them.
//
//   node tests/web/browser_test.mjs ZIP NPMDIR   NPMDIR holds node_modules with puppeteer-core
//   BROWSER_TEST_SHOTS=DIR keeps the screenshots there.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {serve} from './serve.mjs';
import {decodePng} from './png.mjs';

const [zip, npmDir] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/browser_test.mjs ZIP NPMDIR');
  process.exit(zip ? 0 : 2);
}
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const kW = 320;
const kH = 240;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-web-'));
const site = path.join(work, 'site');
const folder = path.join(site, 'games', 'bubblegrid');
fs.mkdirSync(folder, {recursive: true});
execFileSync('unzip', ['-q', path.resolve(zip), '-d', folder]);
const shots = process.env.BROWSER_TEST_SHOTS || '';

let passed = 0;
let failed = 0;
function expect(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAIL: ${what}`);
  }
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The canvas's place in device pixels, as the page laid it out.
async function canvasPlace(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {x: r.left * ratio, y: r.top * ratio, w: r.width * ratio, h: r.height * ratio, ratio,
      viewW: window.innerWidth * ratio, viewH: window.innerHeight * ratio};
  });
}

async function screenshot(page, name) {
  const png = await page.screenshot({type: 'png', captureBeyondViewport: false});
  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, `${name}.png`), png);
  }
  return decodePng(png);
}

// The game's 320 x 240 picture read off a screenshot: one pixel from the middle of each scale x
// scale square, and whether every square is one colour throughout (whole pixels, no blur).
function readPicture(shot, place) {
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
function bubbleLook(picture, c, r) {
  const parts = [];
  for (let y = 12; y < 20; y++) {
    for (let x = 12; x < 20; x++) {
      parts.push(picture.at(32 * c + x, 32 * r + 16 + y));
    }
  }
  return parts.join(',');
}

// Two neighbouring cells that hold the same bubble, the first found row by row.
function findPair(picture) {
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
function bubbleKinds(picture) {
  const kinds = new Set();
  for (let r = 0; r < 7; r++) {
    for (let c = 0; c < 10; c++) kinds.add(bubbleLook(picture, c, r));
  }
  return kinds.size;
}

function region(picture, x, y, w, h) {
  const parts = [];
  for (let j = y; j < y + h; j++) {
    for (let i = x; i < x + w; i++) parts.push(picture.at(i, j));
  }
  return parts.join(',');
}
const scoreArea = (picture) => region(picture, 240, 0, 80, 16);

// The board cells whose pixels differ between two pictures.
function changedCells(a, b) {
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
function pagePoint(place, x, y) {
  const scale = place.w / kW;
  return [(place.x + (x + 0.5) * scale) / place.ratio, (place.y + (y + 0.5) * scale) / place.ratio];
}
const cellMiddle = (place, [c, r]) => pagePoint(place, 32 * c + 16, 32 * r + 32);

// Waits until the screen shows a full board: the canvas placed and five kinds of bubble on it.
async function waitForBoard(page, name, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const place = await canvasPlace(page);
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
function checkFit(seen, label) {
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

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/games/bubblegrid/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args});
  try {
    await desktop(browser, url);
    await phone(browser, url);
    await iphone(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// Every audio context the page makes, for a look at its state. Headless chromium lets a page
// play sound at once; each context starts suspended here, as a browser that waits for a gesture
// makes it, so that the page's own resume on the first gesture is what the test sees.
function watchAudio(page) {
  return page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext || window.webkitAudioContext;
    window.__contexts = [];
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...a) { super(...a); window.__contexts.push(this); this.suspend(); }
    };
  });
}
const audioStates = (page) => page.evaluate(() => window.__contexts.map((c) => c.state).join(' '));

// Selects a pair of neighbours of one colour with one press (`verb`, done by `press` at a page
// point) and pops it with a second on the same bubble; `between` runs once the pair is selected.
async function selectAndPop(page, seen, name, verb, press, between = async () => {}) {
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

async function desktop(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => { if (!/ExitStatus|unwind/.test(String(e))) errors.push(String(e)); });
  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await watchAudio(page);
  await page.goto(url);
  let seen = await waitForBoard(page, 'desktop-board');
  expect(seen.board, 'desktop: the board appears, five colours of bubble');
  checkFit(seen, 'desktop 1280 x 800');
  const title = await page.title();
  expect(title === 'bubblegrid', `desktop: the page's title is the game's (${title})`);
  expect(/suspended/.test(await audioStates(page)), `desktop: sound waits for a gesture (${await audioStates(page)})`);

  // A mouse game: a click selects the pair, a second click on it pops it.
  const first = seen.picture;  // score 0
  await selectAndPop(page, seen, 'desktop', 'click', (x, y) => page.mouse.click(x, y), async () => {
    expect(/running/.test(await audioStates(page)), `desktop: sound runs after the first click (${await audioStates(page)})`);
  });

  // A held arrow key: the frame walks right along one row.
  const [hx, hy] = cellMiddle(seen.place, [2, 3]);
  await page.mouse.move(hx, hy);
  await sleep(400);
  const still = readPicture(await screenshot(page, 'desktop-aimed'), seen.place);
  await page.keyboard.down('ArrowRight');
  await sleep(150);
  await page.keyboard.up('ArrowRight');
  await sleep(400);
  const moved = readPicture(await screenshot(page, 'desktop-moved'), seen.place);
  // A hold of 150 ms spans one tick or two: the frame leaves (2, 3) for (3, 3) or (4, 3), and
  // only those two cells change.
  const cells = changedCells(still, moved).map(([c, r]) => `${c},${r}`).join(' ');
  expect(cells === '2,3 3,3' || cells === '2,3 4,3',
    `desktop: a held right arrow moves the frame from (2, 3) to the right (cells changed: ${cells})`);

  // Start (Return) opens the menu over the board.
  await page.keyboard.press('Enter');
  await sleep(400);
  const menu = readPicture(await screenshot(page, 'desktop-menu'), seen.place);
  expect(region(menu, 110, 80, 100, 96) !== region(moved, 110, 80, 100, 96) &&
    region(menu, 0, 16, 96, 32) === region(moved, 0, 16, 96, 32), 'desktop: Return opens the menu panel over the board');

  // Full screen is the page's, for the game's element, and Escape leaves it.
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await sleep(300);
  const full = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
  expect(full === 'game', `desktop: Alt+Enter puts the game's element full screen (${full})`);
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await sleep(300);

  // Quit game, clicked in the menu: the page offers another game, which starts afresh.
  const [qx, qy] = pagePoint(seen.place, 160, 161);
  await page.mouse.click(qx, qy);
  await page.waitForSelector('#again:not([hidden])', {timeout: 5000}).catch(() => {});
  const ended = await screenshot(page, 'desktop-ended');
  const button = await page.evaluate(() => {
    const r = document.getElementById('again').getBoundingClientRect();
    return {x: (r.left + r.width / 2) * devicePixelRatio, y: (r.top + r.height / 2) * devicePixelRatio};
  });
  // The button's yellow, beside its lettering: most of a short row through its middle.
  let yellow = 0;
  for (let dx = -40; dx <= 40; dx++) {
    const c = ended.at(Math.round(button.x) + dx, Math.round(button.y) - 8);
    yellow += Math.abs((c >>> 24) - 0xff) < 24 && Math.abs(((c >>> 16) & 0xff) - 0xcc) < 24 &&
      Math.abs(((c >>> 8) & 0xff) - 0x33) < 24;
  }
  expect(yellow > 60, `desktop: Quit game shows the Play again button (${yellow} of 81 yellow)`);
  await page.click('#again');
  seen = await waitForBoard(page, 'desktop-again');
  expect(seen.board && scoreArea(seen.picture) === scoreArea(first),
    'desktop: Play again brings a fresh board back, score 0');

  // Installable: the manifest and its icons, and an active service worker.
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const sizes = await Promise.all(m.icons.map((i) => new Promise((done) => {
      const img = new Image();
      img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => done('missing');
      img.src = i.src;
    })));
    return {m, sizes};
  });
  expect(manifest.m.display && manifest.m.start_url === './' && manifest.sizes.join() === '192x192,512x512',
    `desktop: the manifest installs, with icons of ${manifest.sizes.join(', ')}`);
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active && r.active.state));
  expect(worker === 'activated', `desktop: the service worker is active (${worker})`);

  // Offline: a reload still comes up with a board.
  await page.setOfflineMode(true);
  await page.reload();
  seen = await waitForBoard(page, 'desktop-offline');
  expect(seen.board, 'desktop: a reload without the network comes up with a board');
  await page.setOfflineMode(false);
  expect(errors.length === 0, `desktop: no error on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await page.close();
}

async function phone(browser, url) {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
    viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true},
  });
  await page.goto(url);
  const seen = await waitForBoard(page, 'phone-board');
  expect(seen.board, 'phone: the board appears');
  checkFit(seen, 'phone 844 x 390 at 3 device pixels');
  await selectAndPop(page, seen, 'phone', 'tap', (x, y) => page.touchscreen.tap(x, y));
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.documentElement.scrollHeight <= window.innerHeight]);
  expect(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2], 'phone: the page does not scroll');
  await page.close();
}

// The iPhone's rule for sound, played out in chromium: a context made before a gesture starts
// suspended, and a resume counts only inside touchend, click, mouseup, pointerup, keydown or
// keyup; elsewhere it changes nothing. Locking the phone suspends the context again.
function iphoneAudioRule(page) {
  return page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext || window.webkitAudioContext;
    const resume = Real.prototype.resume;
    const suspend = Real.prototype.suspend;
    let inGesture = 0;
    for (const type of ['touchend', 'click', 'mouseup', 'pointerup', 'keydown', 'keyup']) {
      window.addEventListener(type, () => {
        inGesture++;
        setTimeout(() => inGesture--, 0);
      }, true);
    }
    window.__contexts = [];
    window.__lock = () => Promise.all(window.__contexts.map((c) => suspend.call(c)));
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...a) { super(...a); window.__contexts.push(this); suspend.call(this); }
      resume() { return inGesture > 0 ? resume.call(this) : Promise.resolve(); }
    };
  });
}

async function iphone(browser, url) {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1',
    viewport: {width: 852, height: 393, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true},
  });
  await iphoneAudioRule(page);
  await page.goto(url);
  const seen = await waitForBoard(page, 'iphone-board');
  expect(seen.board, 'iphone: the board appears');
  expect(/suspended/.test(await audioStates(page)), `iphone: sound waits for a gesture (${await audioStates(page)})`);
  const [x, y] = cellMiddle(seen.place, [4, 3]);
  await page.touchscreen.tap(x, y);
  await sleep(300);
  expect(/^(running ?)+$/.test(await audioStates(page)), `iphone: one tap starts the sound (${await audioStates(page)})`);
  await page.evaluate(() => window.__lock());
  await page.touchscreen.tap(x, y);
  await sleep(300);
  expect(/^(running ?)+$/.test(await audioStates(page)),
    `iphone: after the phone was locked, the next tap starts it again (${await audioStates(page)})`);
  await page.close();
}

main().catch((error) => {
  failed++;
  console.log(`FAIL: ${error.stack || error}`);
}).finally(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
});
