// A static server for the browser build on the loopback interface, as plain as any static host:
// the page needs no special headers. It serves only files inside the build folder, compressed
// with brotli or gzip when the browser asks for it (each file compressed once, then kept), with
// an entity tag (a hash of the content) so that unchanged files are answered with 304.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// Already compressed, or too small to gain from it.
const stored = new Set(['.png']);
const smallest = 1024;

// The encodings a request accepts, best first: "br", "gzip" or none.
function encodingFor(accepted) {
  const offered = new Map();
  for (const part of String(accepted || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    offered.set(name, q ? Number(q.slice(2)) : 1);
  }
  for (const name of ['br', 'gzip']) {
    if ((offered.get(name) ?? offered.get('*') ?? 0) > 0) return name;
  }
  return null;
}

// Brotli at quality 5: the wasm in 70 ms on first request, within 4 % of quality 9's size (which
// takes four times as long); 11 would take seconds.
function compress(body, encoding) {
  if (encoding === 'br') {
    return zlib.brotliCompressSync(body, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 5,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      },
    });
  }
  return zlib.gzipSync(body, { level: 9 });
}

// Starts serving `folder` on 127.0.0.1:`port` (0: any free port); resolves to the server.
// `extra` maps further addresses ("/values.json") to JSON texts served beside the folder.
// `server.serveFolder(other)` serves another folder from then on (a new build on the same host).
function serve(folder, port, extra = {}) {
  let root = path.resolve(folder);
  // file -> { stamp, tag, packed: { encoding: body } }: each file hashed and compressed once
  // while its size and time stay the same.
  const known = new Map();

  function send(request, response, file, stat, body) {
    const type = types[path.extname(file)] || 'application/octet-stream';
    const stamp = `${stat.size} ${stat.mtimeMs}`;
    let entry = known.get(file);
    if (!entry || entry.stamp !== stamp) {
      const hash = crypto.createHash('sha256').update(body).digest('hex').slice(0, 32);
      entry = { stamp, tag: `"${hash}"`, packed: {} };
      known.set(file, entry);
    }
    const compressible = !stored.has(path.extname(file)) && body.length >= smallest;
    const encoding = compressible ? encodingFor(request.headers['accept-encoding']) : null;
    // Each encoding of the file is a representation of its own.
    const tag = encoding ? entry.tag.replace(/"$/, `-${encoding}"`) : entry.tag;
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: tag };
    if (compressible) headers.Vary = 'Accept-Encoding';
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (encoding) {
      entry.packed[encoding] = entry.packed[encoding] || compress(body, encoding);
      body = entry.packed[encoding];
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  }

  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      response.writeHead(400).end('bad address');
      return;
    }
    if (Object.prototype.hasOwnProperty.call(extra, name)) {
      response.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' });
      response.end(extra[name]);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end('outside the build folder');
      return;
    }
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        response.writeHead(404).end('not found');
        return;
      }
      fs.readFile(file, (error, body) => {
        if (error) {
          response.writeHead(404).end('not found');
          return;
        }
        send(request, response, file, stat, body);
      });
    });
  });
  server.serveFolder = (other) => {
    root = path.resolve(other);
  };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve, encodingFor };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.js <folder> [port]');
    process.exit(2);
  }
  serve(folder, Number(port || 8640)).then(
    (server) => console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`cannot serve on port ${port}: ${error.message}`);
      process.exit(1);
    });
}
