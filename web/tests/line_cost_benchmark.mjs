// What a line costs as the session grows (a benchmark, not a test: the figures depend on the
// machine). The site is served over HTTP and opened in headless Chromium and Firefox; a long
// session of problems is answered there, two lines a problem (problem 15, then its right
// answer), each line sent as Enter sends it once the answer to the one before has arrived. A
// problem's time runs from each Enter to its answer drawn, summed over its two lines; the medians
// over problems 1-200, 201-400 and the last 200 show whether a line costs more the longer the
// transcript is (fewer than 600 problems, as in a smoke run: three spans of a third each).
//
//   node web/tests/line_cost_benchmark.mjs [build-web/site] [problems, default 1000]

import {resolve} from 'node:path';

import {launchChromium, launchFirefox} from './browsers.mjs';
import {serveSite} from './site_server.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const problems = Number(process.argv[3] || 1000);
const span = Math.min(200, Math.floor(problems / 3));
if (!(span >= 1)) throw new Error('at least 3 problems, for three spans');

/// In the page: sends each line through the form, as Enter does, once the answer to the last
/// one is in the log and drawn; resolves to each problem's time in ms.
async function answerProblems(count) {
  const form = document.getElementById('controls');
  const field = document.getElementById('line');
  const log = document.getElementById('transcript');
  const kAnswerPrompt = ' Введите ответ задачи\n' + ' '.repeat(25) + '\n';
  const kNumberPrompt = ' или 0 для завершения работы с программой\n' + ' '.repeat(22) + '\n';
  // Only the newest addition is looked at, so that waiting costs the same all along.
  const answered = (ending) => new Promise((done) => {
    const observer = new MutationObserver((records) => {
      const added = records.at(-1).addedNodes;
      if (!added[added.length - 1]?.textContent.endsWith(ending)) return;
      observer.disconnect();
      // Drawn: the frame that shows it has been laid out and painted.
      requestAnimationFrame(() => setTimeout(done));
    });
    observer.observe(log, {childList: true, subtree: true});
  });
  const send = async (text, ending) => {
    const start = performance.now();
    const answer = answered(ending);
    field.value = text;
    form.requestSubmit();
    await answer;
    return performance.now() - start;
  };
  const times = [];
  for (let problem = 0; problem < count; ++problem) {
    times.push(await send('15', kAnswerPrompt) + await send('3.36', kNumberPrompt));
  }
  return times;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const server = await serveSite(site);
try {
  for (const [engine, launch] of [['Chromium', launchChromium], ['Firefox', launchFirefox]]) {
    const browser = await launch();
    try {
      const page = await browser.browser.newPage();
      await page.setViewport({width: 900, height: 1000});
      await page.goto(server.url);
      await page.waitForFunction(
          () => document.getElementById('transcript').textContent.endsWith(
              ' или 0 для завершения работы с программой\n' + ' '.repeat(22) + '\n'),
          {timeout: 30000});
      const times = await page.evaluate(answerProblems, problems);
      const elements = await page.evaluate(() => document.getElementsByTagName('*').length);
      const spans = [[1, span], [span + 1, 2 * span], [problems - span + 1, problems]].map(
          ([first, last]) => [`${first}-${last}`, median(times.slice(first - 1, last))]);
      const ratio = spans[2][1] / spans[0][1];
      console.log(`${engine}: median ms a problem (two lines) over problems ` +
                  spans.map(([name, value]) => `${name} ${value.toFixed(1)}`).join(', ') +
                  `; last to first ${ratio.toFixed(2)}; ${elements} elements in the page`);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
