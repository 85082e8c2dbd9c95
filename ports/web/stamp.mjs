// Stamps a folder of the page's files as one release:
//   node ports/web/stamp.mjs DIR
// The release is a hash of every file, so any change makes a new one. It goes into each file
// that runs, so that the page can tell when the server or a cache handed it code of another
// release: the page's `kRelease`, a last line of bubblegrid.js, a custom section of
// bubblegrid.wasm, and the service worker, which also gets every file's SHA-256 so that its
// install keeps nothing but this release. A folder stamped before is stamped afresh.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const kSection = 'bubblegrid-release';
// Each line's second group is what it carries.
const kPageLine = /^(\s*var kRelease = ')([^']*)(';)$/m;
const kWorkerRelease = /^(const kRelease = ')([^']*)(';)$/m;
const kWorkerFiles = /^(const kFiles = )(.*)(;)$/m;
const kScriptLine = /(\nBubblegrid\.release = ')([^']*)(';\n)$/;

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function leb(n) {
  const out = [];
  do {
    let byte = n & 0x7f;
    n >>>= 7;
    if (n !== 0) byte |= 0x80;
    out.push(byte);
  } while (n !== 0);
  return Buffer.from(out);
}

function readLeb(bytes, at) {
  let n = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    if (byte === undefined) throw new Error('truncated wasm');
    n += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if ((byte & 0x80) === 0) return [n, at];
  }
}

// The module without its release section.
function unstampWasm(bytes) {
  if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100) throw new Error('not a wasm module');
  const parts = [bytes.subarray(0, 8)];
  let at = 8;
  while (at < bytes.length) {
    const start = at;
    const id = bytes[at++];
    let size;
    [size, at] = readLeb(bytes, at);
    const end = at + size;
    let drop = false;
    if (id === 0) {
      const [length, nameAt] = readLeb(bytes, at);
      drop = bytes.subarray(nameAt, nameAt + length).toString() === kSection;
    }
    if (!drop) parts.push(bytes.subarray(start, end));
    at = end;
  }
  return Buffer.concat(parts);
}

function wasmSection(release) {
  const name = Buffer.from(kSection);
  const body = Buffer.concat([leb(name.length), name, Buffer.from(release)]);
  return Buffer.concat([Buffer.from([0]), leb(body.length), body]);
}

const unstamped = {
  'index.html': (text) => text.replace(kPageLine, '$1$3'),
  'sw.js': (text) => text.replace(kWorkerRelease, '$1$3').replace(kWorkerFiles, '$1{}$3'),
  'bubblegrid.js': (text) => text.replace(kScriptLine, '\n'),
};

export function stamp(dir) {
  const names = fs.readdirSync(dir).filter((name) => fs.statSync(path.join(dir, name)).isFile()).sort();
  for (const name of ['index.html', 'sw.js', 'bubblegrid.js', 'bubblegrid.wasm']) {
    if (!names.includes(name)) throw new Error(`${dir} has no ${name}`);
  }
  const read = (name) => fs.readFileSync(path.join(dir, name));
  const page = unstamped['index.html'](read('index.html').toString());
  const worker = unstamped['sw.js'](read('sw.js').toString());
  const script = unstamped['bubblegrid.js'](read('bubblegrid.js').toString()).replace(/\n*$/, '\n');
  const wasm = unstampWasm(read('bubblegrid.wasm'));
  if (!kPageLine.test(page) || !kWorkerRelease.test(worker) || !kWorkerFiles.test(worker)) {
    throw new Error('index.html or sw.js has no line for the release');
  }

  const contents = {'index.html': page, 'sw.js': worker, 'bubblegrid.js': script, 'bubblegrid.wasm': wasm};
  const whole = crypto.createHash('sha256');
  for (const name of names) {
    whole.update(`${name}\0${sha256(contents[name] ?? read(name))}\0`);
  }
  const release = whole.digest('hex').slice(0, 16);

  fs.writeFileSync(path.join(dir, 'index.html'), page.replace(kPageLine, `$1${release}$3`));
  fs.writeFileSync(path.join(dir, 'bubblegrid.js'), `${script}Bubblegrid.release = '${release}';\n`);
  fs.writeFileSync(path.join(dir, 'bubblegrid.wasm'), Buffer.concat([wasm, wasmSection(release)]));
  // The worker keeps every file but itself; the page's folder is its start page.
  const files = {};
  for (const name of names.filter((name) => name !== 'sw.js')) files[name] = sha256(read(name));
  fs.writeFileSync(path.join(dir, 'sw.js'), worker.replace(kWorkerRelease, `$1${release}$3`)
    .replace(kWorkerFiles, `$1${JSON.stringify(files)}$3`));
  return release;
}

// The release each file says it is, and the problems found: a file of another release, a file
// the worker does not keep or keeps with another hash.
export function check(dir) {
  const read = (name) => fs.readFileSync(path.join(dir, name));
  const problems = [];
  const worker = read('sw.js').toString();
  const script = (read('bubblegrid.js').toString().match(kScriptLine) || [])[2];
  const wasm = read('bubblegrid.wasm');
  const [, , release = ''] = read('index.html').toString().match(kPageLine) || [];
  if (!release) problems.push('index.html carries no release');
  const [, , workerRelease] = worker.match(kWorkerRelease) || [];
  const [, , filesText] = worker.match(kWorkerFiles) || [];
  if (script !== release) problems.push(`bubblegrid.js is release ${script}, the page ${release}`);
  if (workerRelease !== release) problems.push(`sw.js is release ${workerRelease}, the page ${release}`);
  const section = wasmSection(release);
  if (!wasm.subarray(wasm.length - section.length).equals(section)) problems.push(`bubblegrid.wasm does not end in release ${release}`);
  const files = filesText ? JSON.parse(filesText) : {};
  for (const name of fs.readdirSync(dir).sort()) {
    if (name === 'sw.js' || !fs.statSync(path.join(dir, name)).isFile()) continue;
    if (files[name] !== sha256(read(name))) problems.push(`sw.js does not keep ${name} as it is`);
  }
  for (const name of Object.keys(files)) {
    if (!fs.existsSync(path.join(dir, name))) problems.push(`sw.js keeps ${name}, which is not there`);
  }
  return {release, problems};
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const checking = args[0] === '--check';
  const dir = checking ? args[1] : args[0];
  if (!dir || args.length !== (checking ? 2 : 1) || dir.startsWith('-')) {
    console.log('usage: node ports/web/stamp.mjs DIR           stamps the page\'s files in DIR as one release');
    console.log('       node ports/web/stamp.mjs --check DIR   checks that they are stamped as one');
    process.exit(args[0] === '--help' ? 0 : 2);
  }
  try {
    if (checking) {
      const {release, problems} = check(dir);
      for (const problem of problems) console.error(`stamp: ${problem}`);
      if (problems.length) process.exit(1);
      console.log(`release ${release}`);
    } else {
      console.log(stamp(dir));
    }
  } catch (error) {
    console.error(`stamp: ${error.message}`);
    process.exit(1);
  }
}
