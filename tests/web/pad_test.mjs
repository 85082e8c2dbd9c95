// A pad that the page's Gamepad API shows only after the game has started, as a browser shows
// one after its first button press, with its gamepadconnected event: it plays, it is let go of
// when it leaves with a direction held, and when it comes back with Start held that press is
// not taken for a new one. The pad is the test's own object behind navigator.getGamepads(), in
// Debian's headless chromium, and everything is judged from screenshots.
//
//   node tests/web/pad_test.mjs ZIP NPMDIR   NPMDIR holds node_modules with puppeteer-core
//   BROWSER_TEST_SHOTS=DIR keeps the screenshots there.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {canvasPlace, expect, fail, finish, launchChromium, readPicture, region, screenshot, sleep} from
  './game_page.mjs';
import {serve} from './serve.mjs';

const [zip, npmDir] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/pad_test.mjs ZIP NPMDIR');
  process.exit(zip ? 0 : 2);
}
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-pad-'));
fs.mkdirSync(path.join(work, 'site'));
execFileSync('unzip', ['-q', path.resolve(zip), '-d', path.join(work, 'site')]);

// The standard mapping's buttons the test presses.
const kStart = 9;
const kRight = 15;

// Before the page's scripts: navigator.getGamepads() answers with the test's pad once it is
// plugged in, and nothing before.
function fakeGamepads(page) {
  return page.evaluateOnNewDocument(() => {
    window.__pad = null;
    Object.defineProperty(navigator, 'getGamepads', {configurable: true,
      value: () => (window.__pad ? [window.__pad] : [])});
    const tell = (type) => {
      const event = new Event(type);
      Object.defineProperty(event, 'gamepad', {value: window.__pad});
      window.dispatchEvent(event);
    };
    window.__plug = (held) => {
      window.__pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true,
        mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, (_, i) => ({pressed: held.includes(i), touched: false,
          value: held.includes(i) ? 1 : 0}))};
      tell('gamepadconnected');
    };
    window.__press = (button, down) => {
      window.__pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      window.__pad.timestamp = performance.now();
    };
    window.__unplug = () => {
      window.__pad.connected = false;
      tell('gamepaddisconnected');
      window.__pad = null;
    };
  });
}

// The game's picture, one pixel of each whole-scale square of the canvas.
async function picture(page, name) {
  return readPicture(await screenshot(page, `pad-${name}`), await canvasPlace(page));
}

const menuArea = (p) => region(p, 110, 80, 100, 96);
const boardArea = (p) => region(p, 0, 16, 320, 224);

async function main() {
  const server = await serve(path.join(work, 'site'));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(puppeteer, path.join(work, 'profile'));
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => { if (!/ExitStatus|unwind/.test(String(e))) errors.push(String(e)); });
    await page.setViewport({width: 960, height: 720, deviceScaleFactor: 1});
    await fakeGamepads(page);
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('canvas').width > 0, {timeout: 15000});
    await sleep(1500);
    const before = await picture(page, 'before');

    // Plugged in after the start: Start opens the menu, and again closes it.
    await page.evaluate(() => window.__plug([]));
    await sleep(1000);
    await page.evaluate((b) => window.__press(b, true), kStart);
    await sleep(400);
    const menu = await picture(page, 'menu');
    expect(menuArea(menu) !== menuArea(before), 'a pad plugged in after the start opens the menu with Start');
    await page.evaluate((b) => window.__press(b, false), kStart);
    await sleep(300);
    await page.evaluate((b) => window.__press(b, true), kStart);
    await sleep(400);
    await page.evaluate((b) => window.__press(b, false), kStart);
    const closed = await picture(page, 'closed');
    expect(menuArea(closed) === menuArea(before), 'its Start closes the menu again');

    // D-pad right held: the frame walks; pulled out while held, it stops.
    await page.evaluate((b) => window.__press(b, true), kRight);
    await sleep(500);
    const walking = await picture(page, 'walking');
    expect(boardArea(walking) !== boardArea(closed), 'its D-pad moves the frame');
    await page.evaluate(() => window.__unplug());
    await sleep(1000);
    const left = await picture(page, 'left');
    await sleep(700);
    const later = await picture(page, 'later');
    expect(boardArea(later) === boardArea(left), 'pulled out with right held, the frame stops');

    // Back with Start held: no menu until Start is pressed anew.
    await page.evaluate((b) => window.__plug([b]), kStart);
    await sleep(1200);
    const back = await picture(page, 'back');
    expect(menuArea(back) === menuArea(later), 'back with Start held, the held press opens nothing');
    await page.evaluate((b) => window.__press(b, false), kStart);
    await sleep(300);
    await page.evaluate((b) => window.__press(b, true), kStart);
    await sleep(400);
    const again = await picture(page, 'again');
    expect(menuArea(again) !== menuArea(back), 'a fresh press of Start opens the menu');
    expect(errors.length === 0, `no error on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch(fail).finally(finish);
