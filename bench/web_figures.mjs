// What a player of the browser build notices, measured in Debian's headless chromium from a
// loopback server: how long after navigation the first board is on the canvas, and how busy the
// page's main thread is while nothing happens. The page weight is ports/web/check.sh's.
//
//   node bench/web_figures.mjs ZIP NPMDIR [RUNS] [BASELINE_ZIP]
// NPMDIR holds node_modules with puppeteer-core. With BASELINE_ZIP (another build's zip, say the
// last release's), both are measured in the same browser, turn about, and shown side by side.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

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
  const busy = builds.map(() => []);
  try {
    for (let turn = 0; turn < runs * builds.length; turn++) {
      const run = turn % builds.length;
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
      await page.evaluateOnNewDocument(watchFirstBoard);
      await page.goto(url(run));
      for (let i = 0; i < 100 && !(await page.evaluate(() => window.__firstBoard)); i++) await sleep(50);
      first[run].push(await page.evaluate(() => window.__firstBoard));
      await sleep(2000);
      const before = await page.metrics();
      await sleep(idleSeconds * 1000);
      const after = await page.metrics();
      busy[run].push((100 * (after.TaskDuration - before.TaskDuration)) / (after.Timestamp - before.Timestamp));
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
  console.log(`${''.padEnd(40)}${builds.map(([name]) => name.padStart(22)).join('')}`);
  console.log(`${'first board after navigation, ms'.padEnd(40)}${first.map((v) => range(v, 0).padStart(22)).join('')}`);
  console.log(`${`idle main thread busy over ${idleSeconds} s, %`.padEnd(40)}${busy.map((v) => range(v, 2).padStart(22)).join('')}`);
}

main().catch((error) => {
  console.log(`web-figures: ${error.stack || error}`);
  process.exit(1);
});
