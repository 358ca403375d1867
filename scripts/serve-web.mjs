// Serves a folder over HTTP on localhost, for the browser build: node scripts/serve-web.mjs DIR
// PORT (PORT 0 takes a free port). Prints the address once it listens. Also imported by the browser
// tests and benchmarks (serveFolder).
//
// It serves as common static hosts do: each file compressed (Brotli or gzip, as the browser
// accepts them, made once per version of the file), with validators (an ETag of its content and
// its Last-Modified time) and "Cache-Control: no-cache", so that the browser asks again each time
// and a file it already holds costs a 304 Not Modified and no body.
import {createHash} from 'node:crypto';
import {readFile, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json'
};
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.svg', '.webmanifest']);

// The encoding to send for an Accept-Encoding header: 'br', 'gzip' or null. A coding listed with
// q=0 is refused.
export function chooseEncoding(accepted = '') {
  const offered = new Map();
  for (const part of accepted.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim().match(/^q=([\d.]+)$/)).find(Boolean);
    if (name) offered.set(name, q ? Number(q[1]) : 1);
  }
  const takes = (name) => (offered.get(name) ?? offered.get('*') ?? 0) > 0;
  if (takes('br')) return 'br';
  if (takes('gzip')) return 'gzip';
  return null;
}

// Whether the request's validators match the file's: If-None-Match first, as HTTP says.
function notModified(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined)
    return match.split(',').some((tag) => {
      const t = tag.trim();
      return t === '*' || t.replace(/^W\//, '') === etag.replace(/^W\//, '');
    });
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

// Resolves to the listening server; its address is http://localhost:<server.address().port>/.
// `headers` are sent with every file (a Content-Security-Policy, say). server.requests counts
// the requests for each path and server.sent the bodies sent for each (not the 304s).
export function serveFolder(folder, port, headers = {}) {
  const root = normalize(folder) + sep;
  const versions = new Map();  // file -> {mtimeMs, size, body, etag, encoded: {br, gzip}}
  async function version(file) {
    const info = await stat(file);
    const known = versions.get(file);
    if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known;
    const body = await readFile(file);
    const etag = '"' + createHash('sha256').update(body).digest('base64url').slice(0, 22) + '"';
    const made = {mtimeMs: info.mtimeMs, size: info.size, body, etag, encoded: {}};
    versions.set(file, made);
    return made;
  }
  const encode = (made, encoding) => made.encoded[encoding] ??= encoding === 'br' ?
      brotliCompressSync(made.body, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}) :
      gzipSync(made.body, {level: 9});

  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {  // no way out of the folder
      response.writeHead(403).end();
      return;
    }
    server.requests.set(path, (server.requests.get(path) ?? 0) + 1);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let made;
    try {
      made = await version(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const extension = extname(file);
    const encoding =
        compressible.has(extension) ? chooseEncoding(request.headers['accept-encoding']) : null;
    const common = {
      'Cache-Control': 'no-cache',
      ETag: made.etag,
      'Last-Modified': new Date(made.mtimeMs).toUTCString(),
      ...(compressible.has(extension) ? {Vary: 'Accept-Encoding'} : {}),
      ...headers
    };
    if (notModified(request, made.etag, made.mtimeMs)) {
      response.writeHead(304, common).end();
      return;
    }
    const body = encoding ? encode(made, encoding) : made.body;
    response.writeHead(200, {
      'Content-Type': types[extension] || 'application/octet-stream',
      'Content-Length': body.length,
      ...(encoding ? {'Content-Encoding': encoding} : {}),
      ...common
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    server.sent.set(path, (server.sent.get(path) ?? 0) + 1);
    response.end(body);
  });
  server.requests = new Map();
  server.sent = new Map();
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
