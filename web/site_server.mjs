// A static server for the site on 127.0.0.1, on a port of the system's choosing, for the
// page's tests and measurements. It serves the folder's files as they are, uncompressed, and
// keeps a log of every request and its status, so a test can tell that none went missing. A
// test may hold a file back, as a slow network would, until it lets it go.

import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
};

/// Serves `folder`; resolves to {url, requests, holdBack(path), close()} once it listens.
/// holdBack('/name') keeps every request for that file waiting until the function it returns
/// is called.
export async function serveSite(folder) {
  const requests = [];
  const held = new Map();  // path: the promise that lets its requests go on
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (path.endsWith('/')) path += 'index.html';
    await held.get(path);
    const file = join(folder, normalize(path));
    let status = 200;
    try {
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
                               'Cache-Control': 'no-cache'});
      response.end(body);
    } catch {
      status = 404;
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
    }
    requests.push({path, status});
  });
  // Browsers keep connections open; closing must not wait for them.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    holdBack(path) {
      let release;
      held.set(path, new Promise((done) => release = done));
      return () => {
        held.delete(path);
        release();
      };
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
