// A small W3C WebDriver client over fetch, for an engine that puppeteer cannot drive (WebKitGTK,
// through its WebKitWebDriver), shaped like the part of puppeteer's page the browser tests use:
// evaluate, screenshot, mouse, touchscreen and keyboard. And the Xvfb it needs, started here.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A port that was free a moment ago, for a driver that must be told one.
export function freePort() {
  return new Promise((done, failed) => {
    const probe = net.createServer();
    probe.on('error', failed);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

// An X server of our own: on `display` (":93") when given, else on one Xvfb finds free. Resolves
// to {display, stop}.
export function startXvfb(display) {
  const args = ['-screen', '0', '1600x1000x24', '-nolisten', 'tcp'];
  const child = spawn('Xvfb', display ? [display, ...args] : ['-displayfd', '3', ...args],
    {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const stop = () => { if (child.exitCode === null) child.kill(); };
  return new Promise((done, failed) => {
    child.on('exit', (code) => failed(new Error(`Xvfb ended (${code}): ${errors.trim()}`)));
    if (!display) {
      let out = '';
      child.stdio[3].on('data', (data) => {
        out += data;
        if (out.includes('\n')) done({display: `:${out.trim()}`, stop});
      });
      return;
    }
    // Ready once its socket is there.
    const socket = `/tmp/.X11-unix/X${display.slice(1)}`;
    (async () => {
      for (let i = 0; i < 100 && child.exitCode === null; i++) {
        if (fs.existsSync(socket)) return done({display, stop});
        await sleep(100);
      }
      stop();
      failed(new Error(`Xvfb on ${display} did not come up`));
    })();
  });
}

// A driver program listening on `port`, ready once its /status says so.
export async function startDriver(command, args, env, port) {
  const child = spawn(command, args, {env, stdio: ['ignore', 'ignore', 'pipe']});
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const stop = () => { if (child.exitCode === null) child.kill(); };
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100 && child.exitCode === null; i++) {
    try {
      const status = await (await fetch(`${base}/status`)).json();
      if (status.value && status.value.ready) return {base, stop};
    } catch {
      // Not listening yet.
    }
    await sleep(100);
  }
  stop();
  throw new Error(`${command} did not come up: ${errors.trim()}`);
}

const kKeys = {Escape: '\uE00C', Enter: '\uE007', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015'};

export class WebDriverPage {
  static async open(base, capabilities) {
    const page = new WebDriverPage(base, '');
    const session = await page.call('POST', '/session', {capabilities: {alwaysMatch: capabilities}});
    page.prefix = `/session/${session.sessionId}`;
    page.capabilities = session.capabilities;
    return page;
  }

  constructor(base, prefix) {
    this.base = base;
    this.prefix = prefix;
    // As puppeteer's, {button: 'right'} too.
    const pointer = (type, id) => async (x, y, {button = 'left'} = {}) => this.actions([{type: 'pointer', id,
      parameters: {pointerType: type}, actions: [
        {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
        {type: 'pointerDown', button: button === 'right' ? 2 : 0},
        {type: 'pointerUp', button: button === 'right' ? 2 : 0}]}]);
    this.mouse = {click: pointer('mouse', 'mouse')};
    this.touchscreen = {tap: pointer('touch', 'finger')};
    this.keyboard = {press: async (key) => this.actions([{type: 'key', id: 'keys', actions: [
      {type: 'keyDown', value: kKeys[key] || key}, {type: 'keyUp', value: kKeys[key] || key}]}])};
  }

  async call(method, where, body) {
    const response = await fetch(this.base + this.prefix + where, {method,
      headers: {'Content-Type': 'application/json; charset=utf-8'},
      body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${method} ${where}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }

  async actions(list) {
    await this.call('POST', '/actions', {actions: list});
    await this.call('DELETE', '/actions');
  }

  goto(url) { return this.call('POST', '/url', {url}); }
  setWindowSize(width, height) { return this.call('POST', '/window/rect', {width, height}); }

  // As puppeteer's: the function's source runs in the page, with JSON arguments; a promise it
  // returns is waited for.
  evaluate(fn, ...args) {
    return this.call('POST', '/execute/sync', {script: `return (${fn}).apply(null, arguments);`, args});
  }

  // The viewport as a PNG.
  async screenshot() {
    return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
  }

  close() { return this.call('DELETE', ''); }
}
