// A loopback web server for the browser test, and for trying the page by hand:
//   node tests/web/serve.mjs DIR [PORT]   serves DIR at http://127.0.0.1:PORT/ (default: a free port)
// It binds 127.0.0.1 only, answers GET and HEAD alone, and serves files under DIR and nothing
// else: a path that leaves DIR, a hidden file or a link out of it is not found. It tells browsers
// to ask again each time, unless `cache` names another Cache-Control (static hosts and CDNs let
// files be kept for an hour, say).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

export function serve(root, port = 0, {cache = 'no-cache'} = {}) {
  const top = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    const refuse = (code) => { response.writeHead(code, {'Content-Type': 'text/plain'}); response.end(`${code}\n`); };
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(405);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    } catch {
      return refuse(400);
    }
    if (name.includes('\0') || name.split('/').some((part) => part.startsWith('.'))) return refuse(404);
    let file = path.join(top, name);
    try {
      if (fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
      file = fs.realpathSync(file);
    } catch {
      return refuse(404);
    }
    if (!file.startsWith(top + path.sep) || !fs.statSync(file).isFile()) return refuse(404);
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size, 'Cache-Control': cache});
    if (request.method === 'HEAD') return response.end();
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.log('usage: node tests/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(root, Number(port || 0)).then((server) =>
    console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`));
}
