// The browser package on a game site's page, in Debian's headless chromium: the host page on one
// loopback origin (localhost), taller than the window, shows the game from another (127.0.0.1)
// in an iframe of 640 x 480, as game sites show an uploaded zip. Judged from screenshots of the
// host page: the picture at 2 x in whole pixels filling the frame, a click that gives the game the
// keys, arrow keys that move the game's frame and do not scroll the host, Escape for the menu.
//
//   node tests/web/gamesite_test.mjs ZIP NPMDIR   NPMDIR holds node_modules with puppeteer-core
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

import {bubbleLook, cellMiddle, changedCells, escapeOpensMenu, expect, fail, finish, launchChromium,
  readPicture, screenshot, sleep, unpackSite, waitForBoard} from './game_page.mjs';
import {serve} from './serve.mjs';

const [zip, npmDir] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/gamesite_test.mjs ZIP NPMDIR');
  process.exit(zip ? 0 : 2);
}
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const {work, site} = unpackSite(zip, 'gamesite');
const host = path.join(work, 'host');
fs.mkdirSync(host);

// The game's place in the host page's screenshot: the frame's place plus the canvas's in it.
async function framedPlace(page, frame) {
  const box = await page.evaluate(() => {
    const r = document.querySelector('iframe').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  });
  const inner = await frame.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height, viewW: innerWidth, viewH: innerHeight};
  });
  return {...inner, x: box.x + inner.x, y: box.y + inner.y, ratio: 1, frame: box};
}

// A cell whose bubble has no neighbour of its colour, away from the right edge: a click there
// aims without selecting.
function findLone(picture) {
  for (let r = 0; r < 7; r++) {
    for (let c = 0; c < 8; c++) {
      const look = bubbleLook(picture, c, r);
      const near = [[c - 1, r], [c + 1, r], [c, r - 1], [c, r + 1]]
        .filter(([i, j]) => i >= 0 && i < 10 && j >= 0 && j < 7);
      if (near.every(([i, j]) => bubbleLook(picture, i, j) !== look)) return [c, r];
    }
  }
  return null;
}

async function main() {
  const games = await serve(site);
  const hosts = await serve(host);
  const gameOrigin = `http://127.0.0.1:${games.address().port}`;
  fs.writeFileSync(path.join(host, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A game site</title></head>
<body style="margin: 0; background: #345; color: #fff; font: 16px sans-serif">
<h1 style="margin: 0; padding: 20px 40px">bubblegrid, on a game site</h1>
<iframe src="${gameOrigin}/games/bubblegrid/" width="640" height="480" allow="autoplay; fullscreen; gamepad"
  allowfullscreen style="display: block; margin: 0 40px; border: 0"></iframe>
<p style="height: 3000px; padding: 20px 40px">Comments below the game.</p>
</body></html>
`);
  const url = `http://localhost:${hosts.address().port}/`;
  const browser = await launchChromium(puppeteer, path.join(work, 'profile'));
  try {
    await framed(browser, url, gameOrigin, 'game site');
  } catch (error) {
    fail(error);
  } finally {
    await browser.close();
  }
  // Firefox set to refuse third-party sites their storage, as privacy settings do: the frame's
  // service worker, caches and local storage are refused, and the game plays without them.
  const firefox = await puppeteer.launch({browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    extraPrefsFirefox: {'network.cookie.cookieBehavior': 1}});
  try {
    await framed(firefox, url, gameOrigin, 'game site, Firefox, storage refused', true);
  } finally {
    await firefox.close();
    games.close();
    hosts.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

async function framed(browser, url, gameOrigin, name, refused = false) {
  const shots = refused ? 'gamesite-firefox' : 'gamesite';
  const page = await browser.newPage();
  const errors = [];
  // Firefox logs a refused worker as an error even where the page catches the refusal.
  const expected = refused ? /ExitStatus|unwind|ServiceWorker.*Storage access is restricted/ : /ExitStatus|unwind/;
  page.on('pageerror', (e) => { if (!expected.test(String(e))) errors.push(String(e)); });
  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await page.goto(url);
  const frame = await page.waitForFrame((f) => f.url().startsWith(gameOrigin), {timeout: 10000});
  const place = () => framedPlace(page, frame);
  const seen = await waitForBoard(page, `${shots}-board`, place);
  const {frame: box} = seen.place;
  expect(seen.board, `${name}: the board appears in the cross-origin frame`);
  expect(box.w === 640 && box.h === 480 && seen.place.viewW === 640 && seen.place.viewH === 480,
    `${name}: the frame is ${box.w} x ${box.h}, its window ${seen.place.viewW} x ${seen.place.viewH}`);
  expect(seen.picture.scale === 2 && seen.place.w === 640 && seen.place.h === 480 &&
    seen.place.x === box.x && seen.place.y === box.y,
  `${name}: the picture is 2 x, ${seen.place.w} x ${seen.place.h} at the frame's corner`);
  expect(seen.picture.uneven === 0, `${name}: every game pixel is one 2 x 2 square (${seen.picture.uneven} uneven)`);
  if (refused) {
    const refusals = await frame.evaluate(async () => {
      const out = [];
      try { localStorage.getItem('x'); } catch (e) { out.push(`storage ${e.name}`); }
      await navigator.serviceWorker.register('sw.js').catch((e) => out.push(`worker ${e.name}`));
      return out.join(', ');
    }).catch((e) => `evaluate ${e.message}`);
    expect(refusals === 'storage SecurityError, worker SecurityError', `${name}: the frame's storage and worker are refused (${refusals})`);
  }
  const note = await frame.evaluate(() => document.getElementById('note').hidden);
  expect(note, `${name}: no line over the game (loading or a failure)`);

  // A click on the host page beside the game gives the keys to the host: an arrow scrolls it
  // (it is taller than the window), and the game does not see them.
  await page.mouse.click(box.x + box.w + 200, box.y + 200);
  await page.keyboard.press('ArrowDown');
  await sleep(400);
  const hostScroll = await page.evaluate(() => window.scrollY);
  expect(hostScroll > 0, `${name}: after a click beside the game, an arrow scrolls the host page (${hostScroll} px)`);
  await page.evaluate(() => window.scrollTo(0, 0));
  await sleep(200);

  // A click on a lone bubble aims the game's frame there and gives the game the keys.
  const lone = findLone(seen.picture);
  expect(lone !== null, `${name}: the board has a bubble with no neighbour of its colour`);
  const [c, r] = lone || [0, 0];
  await page.mouse.click(...cellMiddle(seen.place, [c, r]));
  await sleep(400);
  const aimed = readPicture(await screenshot(page, `${shots}-aimed`), seen.place);
  const focused = await frame.evaluate(() => document.hasFocus());
  expect(focused, `${name}: a click on the game focuses its frame`);

  // A held right arrow: the frame walks right from the cell, one tick or two, and the host page
  // stays where it is; then down and up, which a host page would scroll by.
  await page.keyboard.down('ArrowRight');
  await sleep(150);
  await page.keyboard.up('ArrowRight');
  await sleep(400);
  const moved = readPicture(await screenshot(page, `${shots}-moved`), seen.place);
  const cells = changedCells(aimed, moved).map(([i, j]) => `${i},${j}`).join(' ');
  expect(cells === `${c},${r} ${c + 1},${r}` || cells === `${c},${r} ${c + 2},${r}`,
    `${name}: a held right arrow moves the game's frame from (${c}, ${r}) to the right (cells changed: ${cells})`);
  for (const key of ['ArrowDown', 'ArrowUp', 'ArrowDown']) {
    await page.keyboard.press(key);
    await sleep(200);
  }
  const after = await page.evaluate(() => [window.scrollX, window.scrollY]);
  expect(after[0] === 0 && after[1] === 0, `${name}: the arrows do not scroll the host page (${after.join(', ')})`);

  // Escape opens the menu in the frame, over the board.
  await escapeOpensMenu(page, seen.place, name, shots);
  expect(errors.length === 0, `${name}: no error on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await page.close();
}

main().catch(fail).finally(finish);
