// What a player of the browser build notices, measured in Debian's headless chromium from a
// loopback server: how long after navigation the first board is on the canvas; how busy the
// page's main thread is while nothing happens, in each state a player's page is in: untouched
// (its audio context waits for a gesture), after a click that played a sound (the context
// runs), and after the page was hidden and shown again; and how long after the tick's present
// the sound it played reaches the destination, the first sound after those rests. The page
// weight is ports/web/check.sh's.
//
//   node bench/web_figures.mjs ZIP NPMDIR [RUNS] [BASELINE_ZIP]
// NPMDIR holds node_modules with puppeteer-core. With BASELINE_ZIP (another build's zip, say the
// last release's), both are measured in the same browser, turn about, and shown side by side.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {cellMiddle, earInPage, earReadInPage, findPair, readPicture, screenshot, waitForBoard} from '../tests/web/game_page.mjs';
import {serve} from '../tests/web/serve.mjs';

const [zip, npmDir, runsArg, baselineZip] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node bench/web_figures.mjs ZIP NPMDIR [RUNS] [BASELINE_ZIP]');
  process.exit(zip ? 0 : 2);
}
const runs = Number(runsArg || 3);
const idleSeconds = 10;
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-web-figures-'));
const builds = [['this build', zip]];
if (baselineZip) builds.push(['baseline', baselineZip]);
for (const [index, [, file]] of builds.entries()) {
  const folder = path.join(work, 'site', `build-${index}`);
  fs.mkdirSync(folder, {recursive: true});
  execFileSync('unzip', ['-q', path.resolve(file), '-d', folder]);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// In the page: the moment the canvas first shows the top bar's purple and a bubble in the first
// cell, read off the canvas every animation frame.
function watchFirstBoard() {
  window.__firstBoard = 0;
  const look = () => {
    const canvas = document.getElementById('canvas');
    const context = canvas && canvas.width === 320 && canvas.getContext('2d');
    if (context) {
      const bar = context.getImageData(200, 5, 1, 1).data;
      const cell = context.getImageData(16, 32, 1, 1).data;
      if (bar[0] > 100 && bar[2] > 140 && bar[1] < 120 && cell[0] + cell[1] + cell[2] > 0) {
        window.__firstBoard = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// In the page: the audio context's time at each present of the canvas.
function watchPresents() {
  window.__presents = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const game = document.getElementById('game');
    const sdl = game && game.module && game.module.SDL2;
    if (sdl && sdl.audioContext && window.__presents.length < 1000) window.__presents.push(sdl.audioContext.currentTime);
    return put.apply(this, args);
  };
}

// The main thread's busy share over idleSeconds, in per cent.
async function busyShare(page) {
  const before = await page.metrics();
  await sleep(idleSeconds * 1000);
  const after = await page.metrics();
  return (100 * (after.TaskDuration - before.TaskDuration)) / (after.Timestamp - before.Timestamp);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const server = await serve(path.join(work, 'site'));
  const url = (index) => `http://127.0.0.1:${server.address().port}/build-${index}/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args});
  const first = builds.map(() => []);
  const states = ['untouched', 'after a sound', 'after hidden and shown'];
  const busy = states.map(() => builds.map(() => []));
  const wake = builds.map(() => []);
  try {
    for (let turn = 0; turn < runs * builds.length; turn++) {
      const run = turn % builds.length;
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
      await page.evaluateOnNewDocument(watchFirstBoard);
      await page.evaluateOnNewDocument(watchPresents);
      await page.goto(url(run));
      for (let i = 0; i < 100 && !(await page.evaluate(() => window.__firstBoard)); i++) await sleep(50);
      first[run].push(await page.evaluate(() => window.__firstBoard));
      await sleep(2000);
      busy[0][run].push(await busyShare(page));

      // A click that selects a pair: the first gesture, so the context runs from here on, and
      // the select sound.
      const seen = await waitForBoard(page, 'bench');
      const pair = findPair(seen.picture);
      if (!pair) throw new Error('no pair on the board');
      const [x, y] = cellMiddle(seen.place, pair[0]);
      await page.mouse.click(x, y);
      await sleep(3000);
      busy[1][run].push(await busyShare(page));

      // Another tab in front for 3 s, then this one again.
      const other = await context.newPage();
      await other.bringToFront();
      await sleep(3000);
      await page.bringToFront();
      await other.close();
      await sleep(3000);
      busy[2][run].push(await busyShare(page));

      // The pair popped, from the rest: the pop sound's first sample at the destination, after
      // the present of the run that played it.
      await page.evaluate(earInPage, false);
      await page.evaluate(() => { window.__presents = []; });
      await page.mouse.click(x, y);
      await sleep(800);
      const heard = await page.evaluate(earReadInPage, true);
      const presented = await page.evaluate(() => window.__presents[0]);
      if (heard.sounds.length && presented !== undefined) wake[run].push(1000 * (heard.sounds[0].onset - presented));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  const range = (values, digits) => `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}` +
    `-${Math.max(...values).toFixed(digits)})`;
  console.log(`median (range) of ${runs} runs each`);
  console.log(`${''.padEnd(52)}${builds.map(([name]) => name.padStart(22)).join('')}`);
  const row = (label, values, digits) => console.log(`${label.padEnd(52)}${values.map((v) =>
    (v.length ? range(v, digits) : 'none').padStart(22)).join('')}`);
  row('first board after navigation, ms', first, 0);
  for (const [i, state] of states.entries()) row(`idle main thread busy, ${state}, %`, busy[i], 2);
  row('a sound from the rest: present to first sample, ms', wake, 1);
}

main().catch((error) => {
  console.log(`web-figures: ${error.stack || error}`);
  process.exit(1);
});
