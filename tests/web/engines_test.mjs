// The browser package played in the two engines beside chromium (browser_test.mjs's): WebKit,
// as WebKitGTK's MiniBrowser driven by its WebKitWebDriver (plain W3C WebDriver,
// tests/web/webdriver.mjs) in an Xvfb of its own, and Gecko, as Debian's firefox-esr, headless,
// driven by puppeteer-core over WebDriver BiDi. In each: the board, a click that selects and one
// that pops, Escape for the menu, Quit game, Play again, every sound heard, and taps.
//
//   node tests/web/engines_test.mjs ZIP NPMDIR [webkit|firefox...]   both unless named
//   BROWSER_TEST_DISPLAY=:N runs the Xvfb on display N, not on one it finds free.
//   MINIBROWSER, FIREFOX name other binaries.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

import {checkEverySound, checkFit, earInPage, earReadInPage, escapeOpensMenu, expect, fail, finish, pagePoint,
  playEverySound, readPicture, scoreArea, screenshot, selectAndPop, sleep, unpackSite,
  waitForBoard} from './game_page.mjs';
import {serve} from './serve.mjs';
import {startSoundServer} from './sound_server.mjs';
import {WebDriverPage, freePort, startDriver, startXvfb} from './webdriver.mjs';

const [zip, npmDir, ...wanted] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/engines_test.mjs ZIP NPMDIR [webkit|firefox...]');
  process.exit(zip ? 0 : 2);
}
const engines = wanted.length ? wanted : ['webkit', 'firefox'];
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const {work, site} = unpackSite(zip, 'engines');

// Until the page's own `check` holds, or `ms` have passed.
async function waitFor(page, check, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(check);
    if (value || Date.now() > end) return value;
    await sleep(200);
  }
}

// One game, as a player on a desktop plays it, then one by taps where the engine has touch.
async function play(page, name, url, tap) {
  await page.goto(url);
  let seen = await waitForBoard(page, `${name}-board`);
  expect(seen.board, `${name}: the board appears, five colours of bubble`);
  checkFit(seen, name);
  const note = await page.evaluate(() => document.getElementById('note').hidden);
  expect(note, `${name}: no line over the game (loading or a failure)`);
  const first = seen.picture;

  await selectAndPop(page, seen, name, 'click', (x, y) => page.mouse.click(x, y));

  await escapeOpensMenu(page, seen.place, name);

  // Quit game, clicked in the menu; Play again, clicked, starts afresh.
  await page.mouse.click(...pagePoint(seen.place, 160, 161));
  const button = await waitFor(page, () => {
    const again = document.getElementById('again');
    const r = again.getBoundingClientRect();
    return !again.hidden && r.width > 0 && [r.left + r.width / 2, r.top + r.height / 2];
  });
  expect(button, `${name}: Quit game shows the Play again button`);
  if (button) {
    await page.mouse.click(...button);
    seen = await waitForBoard(page, `${name}-again`);
    expect(seen.board && scoreArea(seen.picture) === scoreArea(first), `${name}: Play again brings a fresh board back, score 0`);
  }

  // Every sound, heard as it reaches the destination, from a device at rest and awake.
  await sleep(500);
  if (expect(await page.evaluate(earInPage, true), `${name}: the game has a sound node to listen to`)) {
    checkEverySound(await playEverySound(page, seen.place, name), name);
    // Then the device rests: its node is called no more.
    const before = (await page.evaluate(earReadInPage, false)).calls;
    await sleep(1000);
    const after = (await page.evaluate(earReadInPage, false)).calls;
    expect(after === before, `${name}: silent, the sound node was called ${after - before} times in 1 s`);
    seen = {...seen, picture: readPicture(await screenshot(page, `${name}-after-sounds`), seen.place)};
  }

  if (!tap) return;
  await page.evaluate(() => {
    window.__touches = 0;
    window.addEventListener('touchend', () => { window.__touches++; }, true);
  });
  await selectAndPop(page, seen, name, 'tap', tap);
  const touches = await page.evaluate(() => window.__touches);
  expect(touches === 2, `${name}: the two taps came as touches (${touches} touchend)`);
}

async function webkit(url) {
  const x = await startXvfb(process.env.BROWSER_TEST_DISPLAY);
  let driver;
  let page;
  try {
    const port = await freePort();
    driver = await startDriver('WebKitWebDriver', [`--port=${port}`],
      {...process.env, DISPLAY: x.display}, port);
    page = await WebDriverPage.open(driver.base, {'webkitgtk:browserOptions': {
      binary: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
      args: ['--automation']}});
    console.log(`webkit: ${page.capabilities.browserName} ${page.capabilities.browserVersion} on ${x.display}`);
    await page.setWindowSize(1280, 800);
    await play(page, 'webkit', url, null);
    // WebKitGTK turns a WebDriver touch into mouse events, and shows a page touch events only
    // where the machine has a touch screen, which Xvfb has not.
    const touch = await page.evaluate(() => 'ontouchstart' in window);
    console.log(`skip: webkit: taps (touch events in this WebKitGTK: ${touch}); chromium and Firefox play them`);
  } finally {
    if (page) await page.close().catch(() => {});
    if (driver) driver.stop();
    x.stop();
  }
}

async function firefox(url) {
  // Firefox keeps its audio contexts suspended where it finds no sound device.
  const sound = await startSoundServer();
  const browser = await puppeteer.launch({browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    env: {...process.env, PULSE_SERVER: sound.server},
    // Touch events as on a touch screen: a desktop without one hides them.
    extraPrefsFirefox: {'dom.w3c_touch_events.enabled': 1}}).catch((error) => {
    sound.stop();
    throw error;
  });
  try {
    console.log(`firefox: ${await browser.version()}`);
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 800});
    // A tap as a plain BiDi touch, through the page's browsing context (puppeteer's, not its
    // documented API, pinned by the lock file): puppeteer's own touchscreen adds an
    // altitudeAngle that this Firefox refuses (NS_ERROR_ILLEGAL_VALUE).
    const tap = (x, y) => page.mainFrame().browsingContext.performActions([{type: 'pointer',
      id: 'finger', parameters: {pointerType: 'touch'}, actions: [
        {type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
        {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]);
    await play(page, 'firefox', url, tap);
  } finally {
    await browser.close();
    sound.stop();
  }
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/games/bubblegrid/`;
  try {
    for (const engine of engines) {
      const run = {webkit, firefox}[engine];
      // One engine's failure still lets the next one play.
      if (run) await run(url).catch(fail);
      else fail(`no engine ${engine}: webkit or firefox`);
    }
  } finally {
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch(fail).finally(finish);
