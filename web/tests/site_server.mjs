// A static server for the site on 127.0.0.1, on a port of the system's choosing, for the
// page's tests and measurements. It serves the folder's files as they are, uncompressed, and
// keeps a log of every request, its status, the bytes sent for it (headers included) and when
// the last of them went, so a test can tell that none went missing. A test may hold a file
// back, as a slow network would, until it lets it go; a measure may have every file sent as a
// slow network would, each after a round trip and all of them through one link of a given
// speed.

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

const kChunk = 1024;
const sleep = (ms) => new Promise((done) => setTimeout(done, Math.max(ms, 0)));

/// Serves `folder`; resolves to {url, requests, holdBack(path), close()} once it listens. Each
/// of `requests` is {path, status, bytes, sentAt} (sentAt as Date.now() gives it).
/// holdBack('/name') keeps every request for that file waiting until the function it returns
/// is called. With `network` {latency (ms), downloadThroughput (bytes a second)}, each
/// response waits the latency and its body goes at the link's speed, shared with every other
/// response under way.
export async function serveSite(folder, {network = null} = {}) {
  const requests = [];
  const held = new Map();  // path: the promise that lets its requests go on
  let linkFreeAt = 0;  // when the link will have sent every chunk given to it
  const send = async (response, body) => {
    if (network === null) return response.end(body);
    await sleep(network.latency);
    for (let at = 0; at < body.length; at += kChunk) {
      const chunk = body.subarray(at, at + kChunk);
      const duration = chunk.length / network.downloadThroughput * 1e3;
      linkFreeAt = Math.max(Date.now(), linkFreeAt) + duration;
      await sleep(linkFreeAt - Date.now());
      response.write(chunk);
    }
    response.end();
  };
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (path.endsWith('/')) path += 'index.html';
    await held.get(path);
    const file = join(folder, normalize(path));
    const entry = {path, status: 200, bytes: 0, sentAt: null};
    const before = request.socket.bytesWritten;
    response.on('finish', () => {
      entry.bytes = request.socket.bytesWritten - before;
      entry.sentAt = Date.now();
    });
    const body = await readFile(file).catch(() => null);
    if (body === null) {
      entry.status = 404;
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
    } else {
      response.writeHead(200, {'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
                               'Cache-Control': 'no-cache'});
      await send(response, body);
    }
    requests.push(entry);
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
