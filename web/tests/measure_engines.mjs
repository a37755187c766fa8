// The page's load in Chromium, Firefox and WebKit (a benchmark, not a test). Only Chromium can
// slow its own CPU and network (measure_page.mjs has the slow phone); here the server sends as
// that phone's network would (slow_phone.mjs: a round trip before each file, one link's speed
// for all of them) and each engine runs at the machine's speed. For each engine, the median of fresh loads: the
// time from the navigation to the first contentful paint and to the program ready (the page
// marks it, as any engine can read), and the bytes the server had sent by then, headers
// included.
//
//   node web/tests/measure_engines.mjs [build-web/site] [loads, default 5]
//   (WebKit's MiniBrowser needs a display: under xvfb-run)

import {resolve} from 'node:path';

import {launchChromium, launchFirefox, launchWebKit} from './browsers.mjs';
import {serveSite} from './site_server.mjs';
import {kSlowPhone} from './slow_phone.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 5);

/// In the page, once the program is ready: the two moments, from the navigation, and the
/// clock's origin as the epoch counts it.
function moments() {
  const [ready] = performance.getEntriesByName('program ready');
  if (ready === undefined) return null;
  const [paint] = performance.getEntriesByName('first-contentful-paint');
  return {ready: ready.startTime, paint: paint?.startTime ?? null, origin: performance.timeOrigin};
}

const poll = async (read) => {
  for (;;) {
    const value = await read();
    if (value !== null) return value;
    await new Promise((done) => setTimeout(done, 20));
  }
};

/// One fresh load in a browser that puppeteer drives, launched by `launch`: no cache, no
/// service worker.
const puppeteerLoad = (launch) => async (url) => {
  const {browser, close} = await launch();
  try {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.goto(url);
    return await poll(() => page.evaluate(moments));
  } finally {
    await close();
  }
};

const kEngines = {
  chromium: puppeteerLoad(launchChromium),
  firefox: puppeteerLoad(launchFirefox),
  // A session of its own each load, which starts with nothing stored.
  async webkit(url) {
    const webkit = await launchWebKit();
    try {
      await webkit.command('POST', '/url', {url});
      return await poll(() => webkit.command(
          'POST', '/execute/sync', {script: `return (${moments})();`, args: []}));
    } finally {
      await webkit.close();
    }
  },
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values)} to ${Math.max(...values)}`;
for (const [engine, load] of Object.entries(kEngines)) {
  const figures = {ready: [], paint: [], bytes: []};
  for (let i = 0; i < loads; ++i) {
    const server = await serveSite(site, {network: kSlowPhone.network});
    try {
      const {ready, paint, origin} = await load(server.url);
      const readyAt = origin + ready;
      figures.ready.push(Math.round(ready));
      if (paint !== null) figures.paint.push(Math.round(paint));
      figures.bytes.push(server.requests.filter(({sentAt}) => sentAt !== null && sentAt <= readyAt)
                             .reduce((sum, {bytes}) => sum + bytes, 0));
    } finally {
      await server.close();
    }
  }
  const paint = figures.paint.length === 0 ? 'not told' :
      `${median(figures.paint)} ms (${range(figures.paint)})`;
  console.log(`${engine}: first contentful paint ${paint}; program ready ` +
              `${median(figures.ready)} ms (${range(figures.ready)}); ` +
              `bytes sent by then ${median(figures.bytes)} (${range(figures.bytes)}), ` +
              `${loads} loads`);
}
