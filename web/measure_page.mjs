// Size and speed of the page, measured (not a test): the bytes of every file it loads, as they
// are and gzip-compressed as a web server may send them, and the time from navigation to the
// opening screen's title on the view in headless Chromium, the median of repeated loads.
//
//   node web/measure_page.mjs [build-web/index.html] [loads, default 20]

import {readFileSync} from 'node:fs';
import {resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launchChromium} from './chromium.mjs';

const pagePath = resolve(process.argv[2] || 'build-web/index.html');
const loads = Number(process.argv[3] || 20);
const kTitle = 'ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ';

const chromium = await launchChromium();
const files = new Set();
const times = [];
try {
  for (let i = 0; i < loads; ++i) {
    const page = await chromium.browser.newPage();
    // The WebAssembly comes as a data: URL out of thermocheck-page.js, already counted there.
    page.on('request', (request) => {
      if (request.url().startsWith('file:')) files.add(request.url());
    });
    await page.goto(pathToFileURL(pagePath).href);
    // The page's clock starts at the navigation; the title counts once the view has drawn it.
    const shown = await page.waitForFunction(
        (title) => document.querySelector('.xterm-rows')?.innerText.includes(title) &&
            performance.now(),
        {polling: 'raf', timeout: 10000}, kTitle);
    times.push(await shown.jsonValue());
    await page.close();
  }
} finally {
  await chromium.close();
}

let bytes = 0;
let compressed = 0;
for (const url of [...files].sort()) {
  const contents = readFileSync(fileURLToPath(url));
  bytes += contents.length;
  compressed += gzipSync(contents, {level: 9}).length;
  console.log(`${String(contents.length).padStart(8)}  ${url.replace(/^.*\//, '')}`);
}
times.sort((a, b) => a - b);
const [fastest, median, slowest] =
    [times[0], times[Math.floor(times.length / 2)], times[times.length - 1]];
console.log(`page: ${files.size} files, ${bytes} bytes (${compressed} bytes gzip-compressed)`);
console.log(`navigation to the opening screen: median ${median.toFixed(0)} ms of ${loads} loads ` +
            `(fastest ${fastest.toFixed(0)} ms, slowest ${slowest.toFixed(0)} ms)`);
