// Serves a folder over HTTP on localhost, for the browser build: node scripts/serve-web.mjs DIR
// PORT (PORT 0 takes a free port). Prints the address once it listens. Also imported by the browser
// tests and benchmarks (serveFolder).
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json'
};

// Resolves to the listening server; its address is http://localhost:<server.address().port>/.
// `headers` are sent with every file (a Content-Security-Policy, say).
export function serveFolder(folder, port, headers = {}) {
  const root = normalize(folder) + sep;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {  // no way out of the folder
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ...headers
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8080'] = process.argv.slice(2);
  try {
    const server = await serveFolder(folder, Number(port));
    console.log(`spray is served at http://localhost:${server.address().port}/ (Ctrl+C stops it)`);
  } catch (error) {
    console.error(`serve-web: cannot serve ${folder} on port ${port}: ${error.message}`);
    process.exit(1);
  }
}
