// A new release reaching a player who installed the one before, from a server that lets
// browsers keep its files for an hour, as static hosts and game sites' CDNs do. Release 1 is
// played and installed; then the server holds release 2 (release 1 stamped afresh with one change
// to its page), and within two reloads the page, its code and its wasm must all be release 2,
// the worker's cache must hold release 2's files and nothing else, and a reload without the
// network must play release 2. A page whose code or wasm is missing says so on the page.
//
//   node tests/web/release_test.mjs ZIP NPMDIR   NPMDIR holds node_modules with puppeteer-core
import crypto from 'node:crypto';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {check, stamp} from '../../ports/web/stamp.mjs';
import {expect, fail, finish, launchChromium, sleep} from './game_page.mjs';
import {serve} from './serve.mjs';

const [zip, npmDir] = process.argv.slice(2);
if (!zip || !npmDir || process.argv.includes('--help')) {
  console.log('usage: node tests/web/release_test.mjs ZIP NPMDIR');
  process.exit(zip ? 0 : 2);
}
const puppeteer = createRequire(path.resolve(npmDir, 'node_modules') + '/')('puppeteer-core');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-release-'));
const served = path.join(work, 'site', 'games', 'bubblegrid');
const release1 = path.join(work, 'release-1');
const release2 = path.join(work, 'release-2');
for (const dir of [served, release1]) {
  fs.mkdirSync(dir, {recursive: true});
  execFileSync('unzip', ['-q', path.resolve(zip), '-d', dir]);
}
fs.cpSync(release1, release2, {recursive: true});
fs.appendFileSync(path.join(release2, 'index.html'), '<!-- release 2 -->\n');
const id1 = check(release1).release;
const id2 = stamp(release2);

// The release the page, its code and its wasm say they are, once the game has started (or the
// page has said why not), and whether the board is drawn: the five bubble colours among the
// middles of its cells.
async function pageRelease(page) {
  await page.waitForFunction(() => {
    const r = window.bubblegridRelease;
    const note = document.getElementById('note');
    return (r && r.wasm && note.hidden) || (note && !note.hidden && !/^Loading/.test(note.textContent));
  }, {timeout: 20000}).catch(() => {});
  await sleep(400);  // the first run of the tick presents the board
  // A player plays on for a while: the page's look for a new release, and a new worker's
  // install, have time to end.
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return window.bubblegridRelease.checked &&
      (!r || (!r.installing && !r.waiting && r.active && r.active.state === 'activated'));
  }, {timeout: 10000, polling: 100}).catch(() => {});
  return page.evaluate(() => {
    const r = window.bubblegridRelease || {};
    const canvas = document.getElementById('canvas');
    const colours = new Set();
    const pixels = canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
    for (let row = 0; row < 7; row++) {
      for (let col = 0; col < 10; col++) {
        const at = ((32 * row + 32) * 320 + 32 * col + 16) * 4;
        colours.add(`${pixels[at]},${pixels[at + 1]},${pixels[at + 2]}`);
      }
    }
    return {page: r.page, js: r.js, wasm: r.wasm, colours: colours.size,
      note: document.getElementById('note').hidden ? '' : document.getElementById('note').textContent};
  });
}

const sameRelease = (seen, id) => seen.page === id && seen.js === id && seen.wasm === id;
const describe = (seen) => `page ${seen.page}, code ${seen.js}, wasm ${seen.wasm}` +
  (seen.note ? `, note "${seen.note}"` : '');

// Every file the worker keeps, by SHA-256, under each of the page's caches.
function cachedFiles(page) {
  return page.evaluate(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        result[name][new URL(request.url).pathname.split('/').pop()] = hex(await crypto.subtle.digest('SHA-256', body));
      }
    }
    return result;
  });
}

function filesOf(dir) {
  const files = {};
  for (const name of fs.readdirSync(dir).sort()) {
    if (name !== 'sw.js') files[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex');
  }
  return files;
}

async function main() {
  expect(id1 && id2 && id1 !== id2 && check(release2).problems.length === 0,
    `release 2 (${id2}) is stamped whole and differs from release 1 (${id1})`);
  const server = await serve(path.join(work, 'site'), 0, {cache: 'public, max-age=3600'});
  const url = `http://127.0.0.1:${server.address().port}/games/bubblegrid/`;
  const browser = await launchChromium(puppeteer, path.join(work, 'profile'));
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url);
    let seen = await pageRelease(page);
    expect(sameRelease(seen, id1) && seen.colours >= 5, `release 1 plays on the first visit (${describe(seen)})`);
    const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active && r.active.state));
    expect(worker === 'activated', `release 1's worker is active (${worker})`);
    // A second visit, from the worker's cache and the browser's HTTP cache alike.
    await page.reload();
    seen = await pageRelease(page);
    expect(sameRelease(seen, id1), `release 1 plays installed (${describe(seen)})`);

    // Release 2 goes up; the browser may keep release 1's files for the hour.
    fs.cpSync(release2, served, {recursive: true});
    let reloads = 0;
    do {
      await page.reload();
      seen = await pageRelease(page);
      reloads++;
    } while (!sameRelease(seen, id2) && reloads < 3);
    expect(sameRelease(seen, id2) && reloads <= 2 && seen.colours >= 5,
      `release 2 plays after ${reloads} reload(s) (${describe(seen)})`);

    const kept = await cachedFiles(page);
    const names = Object.keys(kept).filter((name) => name.startsWith('bubblegrid@'));
    const want = filesOf(release2);
    expect(names.length === 1 && names[0].endsWith(`@${id2}`),
      `one cache is left, release 2's (${names.join(', ')})`);
    const mismatched = Object.keys(want).filter((name) => !names[0] || kept[names[0]][name] !== want[name]);
    expect(mismatched.length === 0, `the cache holds every file of release 2 as it is (not: ${mismatched.join(', ') || 'none'})`);

    // Offline, the newest installed release.
    await page.setOfflineMode(true);
    await page.reload();
    seen = await pageRelease(page);
    expect(sameRelease(seen, id2) && seen.colours >= 5, `offline, release 2 plays (${describe(seen)})`);
    await page.setOfflineMode(false);
    expect(errors.length === 0, `no error on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
    await page.close();

    // A browser that kept release 1's page but not its code meets release 2's code: it notices
    // and loads the page afresh instead of running code of another release.
    const page1 = fs.readFileSync(path.join(release1, 'index.html'));
    const fresh = await browser.createBrowserContext();
    const other = await fresh.newPage();
    await other.setRequestInterception(true);
    let oldPages = 0;
    other.on('request', (request) => {
      if (request.isNavigationRequest() && oldPages++ === 0) {
        return request.respond({status: 200, contentType: 'text/html; charset=utf-8', body: page1});
      }
      return request.continue();
    });
    await other.goto(url);
    seen = await pageRelease(other);
    expect(sameRelease(seen, id2) && oldPages === 2,
      `a kept page of release 1 meeting release 2's code loads release 2 instead (${describe(seen)}, ${oldPages} page loads)`);
    await fresh.close();

    // A server missing a file: a line on the page says so, never a blank canvas.
    for (const missing of ['bubblegrid.js', 'bubblegrid.wasm']) {
      const lacking = await browser.createBrowserContext();
      const bare = await lacking.newPage();
      await bare.setRequestInterception(true);
      bare.on('request', (request) => (new URL(request.url()).pathname.endsWith(`/${missing}`) ?
        request.respond({status: 404, contentType: 'text/plain', body: '404'}) : request.continue()));
      await bare.goto(url);
      await bare.waitForFunction(() => !/^Loading/.test(document.getElementById('note').textContent),
        {timeout: 10000}).catch(() => {});
      const note = await bare.evaluate(() => {
        const p = document.getElementById('note');
        return p.hidden ? '' : p.textContent;
      });
      expect(/could not be loaded/.test(note), `without ${missing} the page says so ("${note}")`);
      await lacking.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch(fail).finally(finish);
