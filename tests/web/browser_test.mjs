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

import {cellMiddle, changedCells, checkEverySound, checkFit, earInPage, earReadInPage, expect, fail,
  findPair, finish, pagePoint, playEverySound, readPicture, region, scoreArea, screenshot,
  selectAndPop, sleep, waitForBoard} from './game_page.mjs';
import {serve} from './serve.mjs';

const [zip, npmDir] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/browser_test.mjs ZIP NPMDIR');
  process.exit(zip ? 0 : 2);
}
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-web-'));
const site = path.join(work, 'site');
const folder = path.join(site, 'games', 'bubblegrid');
fs.mkdirSync(folder, {recursive: true});
execFileSync('unzip', ['-q', path.resolve(zip), '-d', folder]);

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
    await rest(browser, url);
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

// The sound device rests while no sound plays, and the next sound wakes it whole: an ear on what
// reaches the destination (game_page.mjs) hears a cancel played after a rest and one played a
// run of the tick later, while the device is awake, and they must be alike; likewise after the
// page was hidden and shown again. Then every sound of the game.
async function rest(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await watchAudio(page);
  await page.goto(url);
  const seen = await waitForBoard(page, 'rest-board');
  expect(await page.evaluate(earInPage, true), 'rest: the game has a sound node to listen to');
  const read = (clear = true) => page.evaluate(earReadInPage, clear);
  const pair = findPair(seen.picture);
  const [x, y] = cellMiddle(seen.place, pair[0]);
  await page.mouse.click(x, y);  // the first gesture: the context runs from here on
  await sleep(1000);
  const resting = async (what) => {
    const before = (await read()).calls;
    await sleep(1000);
    const after = await read();
    expect(after.state === 'running' && after.calls === before,
      `rest: ${what}, the context ${after.state} and its node called ${after.calls - before} times in 1 s`);
  };
  const cancels = async (what) => {
    await page.mouse.click(x, y, {button: 'right'});  // from the rest
    await sleep(130);
    await page.mouse.click(x, y, {button: 'right'});  // a run later, the device awake
    await sleep(600);
    const got = await read();
    const shown = got.sounds.map((s) => `${(1000 * s.length).toFixed(1)} ms, peak ${s.peak.toFixed(3)}, energy ${s.energy.toFixed(1)}`).join('; ');
    if (!expect(got.sounds.length === 2, `rest: ${what}: two cancels heard (${shown})`)) return;
    const [woken, awake] = got.sounds;
    expect(Math.abs(woken.energy - awake.energy) < 0.01 * awake.energy && Math.abs(woken.length - awake.length) < 0.001 &&
      Math.abs(woken.peak - awake.peak) < 0.01 * awake.peak,
    `rest: ${what}: the cancel from the rest is as long and as loud as the one after it (${shown})`);
    expect(got.heard > 0.05, `rest: ${what}: the sound reached the destination (peak ${got.heard.toFixed(3)})`);
  };
  await resting('once touched, silent');
  await cancels('after a rest');
  await resting('after the sounds');

  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  const hidden = await page.evaluate(() => document.visibilityState);
  await sleep(1000);
  await page.bringToFront();
  await other.close();
  await sleep(300);
  expect(hidden === 'hidden' && await page.evaluate(() => document.visibilityState) === 'visible',
    `rest: the page was hidden (${hidden}) and shown again`);
  await resting('hidden and shown');
  await cancels('after hidden and shown');

  checkEverySound(await playEverySound(page, seen.place, 'rest'), 'rest');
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

main().catch(fail).finally(finish);
