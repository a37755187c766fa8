// Size and speed of the page, measured (not a test). The site is served over HTTP as it is
// (uncompressed, the worst case) and loaded afresh, with no cache and no service worker yet, in
// headless Chromium on a slow phone's profile: the CPU 4 times slower, 1.6 Mbit/s down,
// 750 kbit/s up, 150 ms round trip. It reports the bytes that went over the network before the
// opening screen (headers included; the WebAssembly is a data: URL inside a script, so costs
// nothing of its own) and the time from navigation to the opening screen's prompt in the
// transcript, the median of repeated loads.
//
//   node web/measure_page.mjs [build-web/site] [loads, default 10]

import {resolve} from 'node:path';

import {launchChromium} from './browsers.mjs';
import {serveSite} from './site_server.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 10);
const kPrompt = ' или 0 для завершения работы с программой';
const kPhone = {
  cpuSlowdown: 4,
  network: {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
            uploadThroughput: 750e3 / 8},
};

const server = await serveSite(site);
const chromium = await launchChromium();
const times = [];
const sizes = [];
let files;
try {
  for (let i = 0; i < loads; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 360, height: 740, isMobile: true, hasTouch: true});
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    await cdp.send('Network.emulateNetworkConditions', kPhone.network);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: kPhone.cpuSlowdown});
    const urls = new Map();
    const received = new Map();
    cdp.on('Network.requestWillBeSent', ({requestId, request}) => urls.set(requestId, request.url));
    cdp.on('Network.loadingFinished', ({requestId, encodedDataLength}) => {
      if (urls.get(requestId).startsWith('http')) received.set(requestId, encodedDataLength);
    });
    await page.goto(server.url, {waitUntil: 'domcontentloaded'});
    // The page's clock starts at the navigation; the opening screen counts once it is drawn.
    const shown = await page.waitForFunction(
        (prompt) => document.getElementById('transcript')?.textContent.includes(prompt) &&
            performance.now(),
        {polling: 'raf', timeout: 30000}, kPrompt);
    times.push(await shown.jsonValue());
    sizes.push([...received.values()].reduce((sum, bytes) => sum + bytes, 0));
    files = [...received.keys()].map((id) => `${urls.get(id).replace(/^.*\//, '') || '/'} ` +
                                             `${received.get(id)}`);
    await context.close();
  }
} finally {
  await chromium.close();
  await server.close();
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`before the opening screen: ${files.join(', ')}`);
console.log(`bytes over the network before the opening screen: median ${median(sizes)} ` +
            `(${Math.min(...sizes)} to ${Math.max(...sizes)})`);
console.log(`navigation to the opening screen on the slow phone: median ` +
            `${median(times).toFixed(0)} ms of ${loads} loads (${Math.min(...times).toFixed(0)} ` +
            `to ${Math.max(...times).toFixed(0)} ms)`);
