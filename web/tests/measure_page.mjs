// Size and speed of the page, measured (not a test). The site is served over HTTP as it is
// (uncompressed, the worst case) and loaded afresh, with no cache and no service worker yet, in
// headless Chromium on a slow phone's profile (slow_phone.mjs), CPU and network. It reports,
// the median of repeated loads, the bytes that went over the network (headers included),
// beside them what they would be with each file compressed by gzip (as a server that
// compresses sends them; the headers as they were), and the time from navigation to two
// moments: the opening screen drawn, which the document itself declares, and the program
// ready, waiting at its first read (until then a typed line waits for it). The bytes of a moment are those that had come by then: the document is drawn while
// it still arrives, and the program's files are on their way meanwhile.
//
//   node web/tests/measure_page.mjs [build-web/site] [loads, default 10]

import {readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launchChromium} from './browsers.mjs';
import {serveSite} from './site_server.mjs';
import {kSlowPhone} from './slow_phone.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 10);
const kPrompt = ' или 0 для завершения работы с программой';

const server = await serveSite(site);
const chromium = await launchChromium();
// The moments, in the order they come, each told by the page (below).
const kMoments = ['the opening screen', 'the program ready'];
const times = new Map(kMoments.map((moment) => [moment, []]));
const sizes = new Map(kMoments.map((moment) => [moment, []]));
const gzipSizes = new Map(kMoments.map((moment) => [moment, []]));
const files = new Map();
try {
  for (let i = 0; i < loads; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 360, height: 740, isMobile: true, hasTouch: true});
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    await cdp.send('Network.emulateNetworkConditions', kSlowPhone.network);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: kSlowPhone.cpuSlowdown});
    const urls = new Map();
    const received = new Map();
    cdp.on('Network.requestWillBeSent', ({requestId, request}) => urls.set(requestId, request.url));
    const arrived = new Map();
    // Chromium tells a file's bytes with its headers only when it has come; until then, what
    // has come of its body.
    cdp.on('Network.dataReceived', ({requestId, dataLength}) => {
      arrived.set(requestId, (arrived.get(requestId) ?? 0) + dataLength);
    });
    cdp.on('Network.loadingFinished', ({requestId, encodedDataLength}) => {
      if (urls.get(requestId).startsWith('http')) received.set(requestId, encodedDataLength);
    });
    // A file's bytes as sent compressed: its headers and its body by gzip's default level
    // (nothing, where nothing came).
    const compressed = (id) => {
      if (received.get(id) === 0) return 0;
      const path = new URL(urls.get(id)).pathname.replace(/\/$/, '/index.html');
      const body = readFileSync(join(site, decodeURIComponent(path)));
      return received.get(id) - body.length + gzipSync(body).length;
    };
    // The page's clock starts at the navigation; a moment counts at the first frame that shows
    // it, watched from the document's start, and is told here at once, with what had come.
    const reached = new Map();
    const asked = new Map();
    await page.exposeFunction('reachedMoment', (moment, time) => {
      reached.set(moment, time);
      const come = new Map();
      for (const id of urls.keys()) {
        if (!urls.get(id).startsWith('http')) continue;
        if (received.has(id)) come.set(id, received.get(id));
        else if (arrived.get(id)) come.set(id, arrived.get(id));
      }
      asked.set(moment, come);
    });
    // The program is ready when the page marks it so.
    await page.evaluateOnNewDocument((prompt, [opening, ready]) => {
      const shown = () => document.getElementById('transcript')?.textContent.includes(prompt);
      const pending = [
        [opening, shown],
        [ready, () => performance.getEntriesByName('program ready').length > 0],
      ];
      const frame = () => {
        for (const [index, [moment, test]] of pending.entries()) {
          if (!test()) continue;
          pending.splice(index, 1);
          window.reachedMoment(moment, performance.now());
          break;
        }
        if (pending.length > 0) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, kPrompt, kMoments);
    await page.goto(server.url);
    const allCame = () => [...asked.values()].every((come) => [...come.keys()].every(
        (id) => received.has(id)));
    while (reached.size < kMoments.length || !allCame()) {
      await new Promise((done) => setTimeout(done, 20));
    }
    for (const [moment, time] of reached) {
      times.get(moment).push(time);
      // A file still arriving counts with what had come of it, compressed in proportion.
      const come = asked.get(moment);
      const ids = [...come.keys()];
      const part = (id) => received.get(id) === 0 ? 1 : come.get(id) / received.get(id);
      const total = (size) => ids.reduce((sum, id) => sum + size(id), 0);
      sizes.get(moment).push(total((id) => come.get(id)));
      gzipSizes.get(moment).push(Math.round(total((id) => compressed(id) * part(id))));
      files.set(moment, ids.map(
          (id) => `${urls.get(id).replace(/^.*\//, '') || '/'} ${come.get(id)}`));
    }
    await context.close();
  }
} finally {
  await chromium.close();
  await server.close();
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (const moment of kMoments) {
  const [bytes, gzipBytes, ms] = [sizes.get(moment), gzipSizes.get(moment), times.get(moment)];
  console.log(`before ${moment}: ${files.get(moment).join(', ')}`);
  console.log(`  bytes over the network: median ${median(bytes)} ` +
              `(${Math.min(...bytes)} to ${Math.max(...bytes)}); ` +
              `compressed by gzip, median ${median(gzipBytes)}`);
  console.log(`  from the navigation, on the slow phone: median ${median(ms).toFixed(0)} ms of ` +
              `${loads} loads (${Math.min(...ms).toFixed(0)} to ${Math.max(...ms).toFixed(0)} ms)`);
}
