// The page end to end in a real browser, served over HTTP from the site folder as a student's
// browser would get it. Every engine goes through the same dialogue and ending buttons; in
// Chromium, whose DevTools protocol reaches further, also a phone's keyboard and screen, the
// accessibility tree, axe-core, the saved transcript, installing and going offline.
//
//   node --test web/page_test.mjs                   (settings below, from the environment)
//
// THERMOCHECK_BROWSER   chromium (default), firefox or webkit (webkit needs a display)
// THERMOCHECK_SITE      the site folder (default: build-web/site)
// THERMOCHECK_VERSION   the project version, which names the service worker's cache
//                       (default: the one of CMakeLists.txt)
// and the browser settings of browsers.mjs.

import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium, launchFirefox, launchWebKit} from './browsers.mjs';
import {serveSite} from './site_server.mjs';

const sourceDir = dirname(dirname(fileURLToPath(import.meta.url)));
const engine = process.env.THERMOCHECK_BROWSER || 'chromium';
const site = resolve(process.env.THERMOCHECK_SITE || join(sourceDir, 'build-web/site'));
const version = process.env.THERMOCHECK_VERSION ||
    readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8').match(/\bVERSION (\d+\.\d+\.\d+)/)[1];

// The dialogue's texts, as the program writes them (blank records are lines of blanks).
const blanks = (count) => ' '.repeat(count) + '\n';
const kTitle = ' ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ\n';
const kNumberPrompt =
    blanks(21) + ' Введите номер задачи\n или 0 для завершения работы с программой\n' + blanks(22);
const kAnswerPrompt = blanks(21) + ' Введите ответ задачи\n' + blanks(25);
const verdict = (right) => blanks(25) + (right ? ' Ответ правильный\n' : ' Ответ неправильный\n');
const report = (code, text) => `\nrun-time error ${code}: READ(CON)\n- ${text}\n`;
const kEndOfFile = report('F6501', 'end of file encountered');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/// Polls `probe` (async) until `accept` takes its value; fails with the last value.
async function waitFor(probe, accept, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let value;
  while (Date.now() < deadline) {
    value = await probe();
    if (accept(value)) return value;
    await sleep(25);
  }
  assert.fail(`${what} never came; last seen:\n${JSON.stringify(value, null, 1)}`);
}

// In the page.
function pageState() {
  const byId = (id) => document.getElementById(id);
  return {
    transcript: byId('transcript').textContent,
    runState: byId('run-state').textContent,
    ended: !byId('restart').hidden,
    ready: !byId('controls').hidden,
    focused: document.activeElement?.id ?? '',
  };
}

/// One browser tab, the same few acts in each engine: puppeteer's page, or a WebDriver session.
function puppeteerTab(page) {
  return {
    page,
    open: (url) => page.goto(url),
    state: () => page.evaluate(pageState),
    type: (text) => page.type('#line', text),
    enter: () => page.keyboard.press('Enter'),
    async control(letter) {
      await page.focus('#line');
      await page.keyboard.down('Control');
      await page.keyboard.press(`Key${letter.toUpperCase()}`);
      await page.keyboard.up('Control');
    },
    click: (id) => page.click(`#${id}`),
  };
}

function webDriverTab(session) {
  const element = async (id) => Object.values(await session.command(
      'POST', '/element', {using: 'css selector', value: `#${id}`}))[0];
  const keys = (values) => session.command('POST', '/actions', {
    actions: [{
      type: 'key',
      id: 'keyboard',
      actions: values.flatMap((value) => [{type: 'keyDown', value}])
                   .concat([...values].reverse().map((value) => ({type: 'keyUp', value}))),
    }],
  });
  return {
    open: (url) => session.command('POST', '/url', {url}),
    state: () => session.command(
        'POST', '/execute/sync', {script: `return (${pageState})();`, args: []}),
    type: async (text) =>
      session.command('POST', `/element/${await element('line')}/value`, {text}),
    enter: () => keys(['\uE007']),
    async control(letter) {
      await session.command('POST', `/element/${await element('line')}/click`, {});
      await keys(['\uE009', letter]);
    },
    click: async (id) => session.command('POST', `/element/${await element(id)}/click`, {}),
  };
}

async function launch() {
  if (engine === 'webkit') {
    const session = await launchWebKit();
    return {tab: async () => webDriverTab(session), close: () => session.close()};
  }
  const browser = engine === 'firefox' ? await launchFirefox() : await launchChromium();
  return {
    browser: browser.browser,
    tab: async () => puppeteerTab(await browser.browser.newPage()),
    close: () => browser.close(),
  };
}

async function opened(tab) {
  return waitFor(() => tab.state(), (state) => state.ready && state.focused === 'line' &&
                     !state.ended && state.transcript.endsWith(kNumberPrompt),
                 'the opening screen with the field focused');
}

// The acts of the dialogue table.
const line = (text) => async (tab) => {
  await tab.type(text);
  await tab.enter();
};
const typed = (text) => (tab) => tab.type(text);
const control = (letter) => (tab) => tab.control(letter);
const click = (id) => (tab) => tab.click(id);

// Each case runs from a fresh opening screen to the end of the run: what follows the opening
// screen in the transcript, and the notice below the buttons.
const kDialogues = [
  {
    name: 'answers typed at a keyboard are judged, and 0 stops the program',
    acts: [line('15'), line('3.37'), line('15'), line('3.6'), line('0')],
    shown: '15\n' + kAnswerPrompt + '3.37\n' + verdict(true) + kNumberPrompt + '15\n' +
        kAnswerPrompt + '3.6\n' + verdict(false) + kNumberPrompt + '0\n' +
        'Stop - Program terminated.\n',
    notice: /^Работа завершена: Stop - Program terminated\. Код завершения 0\.$/,
  },
  {
    name: '«Конец ввода» at the number prompt is the end of the input',
    acts: [click('end-input')],
    shown: kEndOfFile + '\n',
    notice: /F6501: READ\(CON\) - end of file encountered\. Код завершения 1\.$/,
  },
  {
    name: 'Ctrl-D in the empty field is the end of the input',
    acts: [control('d')],
    shown: kEndOfFile + '\n',
    notice: /F6501.*Код завершения 1\.$/,
  },
  {
    name: '«Конец ввода» after typed text sends it without a line end, then ends the input',
    acts: [line('15'), typed('3.36'), click('end-input')],
    shown: '15\n' + kAnswerPrompt + '3.36' + verdict(true) + kNumberPrompt + kEndOfFile + '\n',
    notice: /F6501.*Код завершения 1\.$/,
  },
  {
    name: '«Прервать» ends the run at once with no report',
    acts: [line('15'), typed('3.3'), click('interrupt')],
    shown: '15\n' + kAnswerPrompt + '3.3^C',
    notice: /^Работа прервана/,
  },
  {
    name: 'Ctrl-C with nothing selected is the interrupt',
    acts: [line('15'), control('c')],
    shown: '15\n' + kAnswerPrompt + '^C',
    notice: /^Работа прервана/,
  },
  {
    // Each Cyrillic letter is two bytes of UTF-8 but one character of the program's line.
    name: 'a line of 131 characters is read whole',
    acts: [line('ж'.repeat(131))],
    shown: 'ж'.repeat(131) + '\n' + report('F6101', 'invalid INTEGER'),
    notice: /F6101.*Код завершения 1\.$/,
  },
  {
    name: 'a line of 132 characters overflows the terminal buffer',
    acts: [line('ж'.repeat(132))],
    shown: 'ж'.repeat(132) + '\n' + report('F6407', 'terminal buffer overflow') + '\n',
    notice: /F6407.*Код завершения 1\.$/,
  },
];

describe(`the page in ${engine}`, () => {
  let browser;
  let server;

  before(async () => {
    server = await serveSite(site);
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('runs the dialogue and the ending buttons; «Начать заново» starts afresh', async (t) => {
    const tab = await browser.tab();
    const start = performance.now();
    await tab.open(server.url);
    const {transcript: opening} = await opened(tab);
    t.diagnostic(`opening screen ${Math.round(performance.now() - start)} ms after navigation`);
    assert.ok(opening.startsWith(blanks(21) + kTitle), opening);
    assert.ok(opening.endsWith(kNumberPrompt), opening);
    for (const [index, dialogue] of kDialogues.entries()) {
      if (index > 0) {
        await tab.click('restart');
        const restarted = await opened(tab);
        assert.equal(restarted.transcript, opening, `a new run before «${dialogue.name}»`);
        assert.equal(restarted.ended, false);
      }
      for (const act of dialogue.acts) await act(tab);
      const state = await waitFor(() => tab.state(), (state) => state.ended,
                                  `the end of «${dialogue.name}»`);
      assert.equal(state.transcript, opening + dialogue.shown, dialogue.name);
      assert.match(state.runState, dialogue.notice, dialogue.name);
      assert.equal(state.focused, 'restart', dialogue.name);
    }
  });

  it('asked for no file that the site lacks', () => {
    assert.ok(server.requests.length > 0);
    assert.deepEqual(server.requests.filter(({status}) => status !== 200), []);
  });
});

if (engine === 'chromium') {
  describe('the page in Chromium, as phones and assistive technology use it', () => {
    let browser;
    let server;
    let tab;
    let cdp;
    const problems = [];  // console errors, uncaught exceptions, policy violations

    before(async () => {
      server = await serveSite(site);
      browser = await launch();
    });

    after(async () => {
      await browser?.close();
      await server?.close();
    });

    /// A fresh tab on the served page, at the opening screen, that reports its problems.
    async function openPage(viewport = {width: 900, height: 1000}, url = server.url) {
      tab = await browser.tab();
      const {page} = tab;
      page.on('console', (message) => {
        // From disk Chromium refuses to read the manifest: a file has no origin to share it.
        const {url = ''} = message.location() ?? {};
        if (page.url().startsWith('file:') &&
            (url.endsWith('.webmanifest') || message.text().includes('manifest'))) {
          return;
        }
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
      });
      page.on('pageerror', (error) => problems.push(`exception: ${error.message}`));
      await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
          console.error(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
        });
      });
      await page.setViewport(viewport);
      cdp = await page.createCDPSession();
      await tab.open(url);
      return opened(tab);
    }

    async function transcriptShows(text) {
      return waitFor(() => tab.state(), (state) => state.transcript.endsWith(text),
                     `the transcript ending «${text}»`);
    }

    /// Types as Chrome on Android does: each piece a key-down of code 229 and inserted text.
    async function phoneType(pieces, pause) {
      for (const piece of pieces) {
        const key = {windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified'};
        await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
        await cdp.send('Input.insertText', {text: piece});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
        if (pause > 0) await sleep(pause);
      }
      const enter = {windowsVirtualKeyCode: 13, key: 'Enter', code: 'Enter'};
      await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...enter});
      await cdp.send('Input.dispatchKeyEvent', {type: 'char', text: '\r', ...enter});
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...enter});
    }

    // Right answers from the answer key, in the notations a student may use.
    const kRightAnswers = [
      ['15', '3.36'], ['135', '-125.3'], ['131', '4.469E4'], ['129', '2.951d7'],
      ['13', ' 0.468'], ['123', '.332'],
    ];
    const kPhoneTyping = [
      {name: 'each word at once', pieces: (text) => [text], pause: 0},
      {name: 'a character at a time', pieces: (text) => [...text], pause: 0},
      {name: 'a character at a time, with pauses', pieces: (text) => [...text], pause: 60},
    ];

    it('judges right answers typed on a phone\'s keyboard right', async () => {
      await openPage({width: 360, height: 740, isMobile: true, hasTouch: true});
      for (const typing of kPhoneTyping) {
        for (const [problem, answer] of kRightAnswers) {
          await phoneType(typing.pieces(problem), typing.pause);
          await transcriptShows(`${problem}\n${kAnswerPrompt}`);
          await phoneType(typing.pieces(answer), typing.pause);
          await transcriptShows(`${answer}\n${verdict(true)}${kNumberPrompt}`);
        }
      }
    });

    const kNarrowScreens = [
      {name: '360 px phone', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true}},
      {name: '320 px', viewport: {width: 320, height: 640}},
      {name: '200 % zoom of a 640 px window', viewport: {width: 320, height: 480,
                                                       deviceScaleFactor: 2}},
    ];

    it('fits narrow screens: no sideways scrolling, lines whole, the prompt in view', async () => {
      for (const {name, viewport} of kNarrowScreens) {
        await openPage(viewport);
        const layout = () => tab.page.evaluate(() => {
          const log = document.getElementById('transcript');
          const text = log.textContent;
          // The longest line and the last line with text: all of their boxes in the window.
          const lines = text.split('\n');
          const longest = lines.reduce((a, b) => (b.trim().length > a.trim().length ? b : a));
          const last = lines.filter((line) => line.trim() !== '').at(-1);
          const boxes = (line) => {
            const start = text.lastIndexOf(line);
            const range = document.createRange();
            const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
            let offset = 0;
            for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
              const end = offset + node.length;
              if (start >= offset && start < end) range.setStart(node, start - offset);
              if (start + line.length > offset && start + line.length <= end) {
                range.setEnd(node, start + line.length - offset);
              }
              offset = end;
            }
            return [...range.getClientRects()].map(({left, right, top, bottom}) =>
                                                       ({left, right, top, bottom}));
          };
          return {
            scrollWidth: document.documentElement.scrollWidth,
            width: window.innerWidth,
            height: window.innerHeight,
            longest: boxes(longest),
            last: boxes(last),
          };
        });
        const inWindow = (box, {width, height}, vertically) => box.left >= 0 &&
            box.right <= width + 0.5 && (!vertically || (box.top >= 0 && box.bottom <= height));
        const opening = await layout();
        assert.ok(opening.scrollWidth <= opening.width, `${name}: ${opening.scrollWidth} px wide`);
        assert.ok(opening.longest.length > 1, `${name}: the longest line wraps`);
        assert.ok(opening.longest.every((box) => inWindow(box, opening)), name);
        await line('15')(tab);
        await line('3.36')(tab);
        await transcriptShows(verdict(true) + kNumberPrompt);
        const answered = await layout();
        assert.ok(answered.scrollWidth <= answered.width, name);
        assert.ok(answered.last.length > 0 &&
                  answered.last.every((box) => inWindow(box, answered, true)),
                  `${name}: the prompt at ${JSON.stringify(answered.last)}`);
        await tab.page.close();
      }
    });

    it('shows 80 columns from 768 px', async () => {
      await openPage({width: 768, height: 900});
      const columns = await tab.page.evaluate(() => {
        const log = document.getElementById('transcript');
        const range = document.createRange();
        const text = log.querySelector('span').firstChild;
        range.setStart(text, 1);
        range.setEnd(text, 81);
        const style = getComputedStyle(log);
        const width = log.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);
        return width / (range.getBoundingClientRect().width / 80);
      });
      assert.ok(columns >= 80, `${columns} columns`);
    });

    it('gives the prompt and the verdict to assistive technology, in the live log', async () => {
      await openPage();
      // Each piece added to the log, as a screen reader hears it.
      await tab.page.evaluate(() => {
        window.additions = [];
        new MutationObserver((records) => {
          for (const record of records) {
            for (const node of record.addedNodes) window.additions.push(node.textContent);
          }
        }).observe(document.getElementById('transcript'), {childList: true, subtree: true});
      });
      await line('15')(tab);
      await line('3.36')(tab);
      await transcriptShows(verdict(true) + kNumberPrompt);
      assert.deepEqual(await tab.page.evaluate(() => window.additions),
                       ['15\n', kAnswerPrompt, '3.36\n', verdict(true) + kNumberPrompt]);

      const {nodes} = await cdp.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map((node) => [node.nodeId, node]));
      const property = (node, name) =>
          node.properties?.find((entry) => entry.name === name)?.value.value;
      const logs = nodes.filter((node) => node.role?.value === 'log');
      assert.equal(logs.length, 1);
      assert.equal(logs[0].name?.value, 'Протокол');
      assert.equal(property(logs[0], 'live'), 'polite');
      for (const text of ['Введите ответ задачи', 'Ответ правильный', 'Введите номер задачи']) {
        const holders = nodes.filter((node) => node.role?.value === 'StaticText' &&
                                                 node.name?.value.includes(text));
        assert.ok(holders.length > 0, `«${text}» in the accessibility tree`);
        for (const holder of holders) {
          let node = holder;
          while (node !== undefined && node !== logs[0]) node = byId.get(node.parentId);
          assert.equal(node, logs[0], `«${text}» inside the log`);
        }
      }
      const field = nodes.find((node) => node.role?.value === 'textbox');
      assert.equal(field.name.value, 'Строка ввода');
      assert.match(field.description.value, /Ctrl-D/);
    });

    it('lets Tab leave the field and come back', async () => {
      await openPage();
      await tab.type('15');
      await tab.page.keyboard.press('Tab');
      assert.equal((await tab.state()).focused, 'end-input');
      await tab.page.keyboard.down('Shift');
      await tab.page.keyboard.press('Tab');
      await tab.page.keyboard.up('Shift');
      assert.equal((await tab.state()).focused, 'line');
      assert.equal(await tab.page.$eval('#line', (field) => field.value), '15');
    });

    it('copies at Ctrl-C with text selected, and goes on', async () => {
      await openPage();
      await tab.type('3.36');
      await tab.page.$eval('#line', (field) => field.select());
      await tab.control('c');
      const state = await tab.state();
      assert.equal(state.ended, false);
      assert.equal(await tab.page.$eval('#line', (field) => field.value), '3.36');
    });

    it('has no axe-core violations, in light and in dark, from start to end', async () => {
      const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                               'utf8');
      for (const scheme of ['light', 'dark']) {
        await openPage();
        await tab.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
        // Evaluated by the browser's own tools, past the page's script policy.
        await tab.page.evaluate(axe);
        const stages = [
          ['the opening screen', async () => {}],
          ['mid-dialogue', async () => {
            await line('15')(tab);
            await transcriptShows(kAnswerPrompt);
          }],
          ['after the end', async () => {
            await line('abc')(tab);
            await waitFor(() => tab.state(), (state) => state.ended, 'the end');
          }],
        ];
        for (const [stage, reach] of stages) {
          await reach();
          const {violations} = await tab.page.evaluate(() => window.axe.run(document, {
            runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'],
          }));
          assert.deepEqual(violations.map(({id, nodes}) => `${id}: ${nodes.length}`), [],
                           `${scheme}, ${stage}`);
        }
      }
    });

    it('saves the transcript as shown, as UTF-8 text', async () => {
      await openPage();
      const folder = mkdtempSync(join(tmpdir(), 'thermocheck-download-'));
      try {
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        await line('15')(tab);
        await line('3.37')(tab);
        await line('1.5')(tab);
        const {transcript} = await waitFor(() => tab.state(), (state) => state.ended, 'the end');
        assert.match(transcript, /3\.37\n[^]*F6101/);
        // The report is the one English text of the Russian log.
        assert.deepEqual(await tab.page.$$eval('#transcript [lang]', (spans) => spans.map(
                             (span) => [span.lang, span.textContent])),
                         [['en', report('F6101', 'invalid INTEGER')]]);
        assert.equal(await tab.page.$eval('#transcript', (log) => log.lang), 'ru');
        await tab.click('save');
        const [name] = await waitFor(() => readdirSync(folder), (names) =>
                                         names.length === 1 && names[0].endsWith('.txt'),
                                     'the saved file');
        assert.match(name, /^thermocheck-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
        assert.equal(readFileSync(join(folder, name), 'utf8'), transcript);
      } finally {
        rmSync(folder, {recursive: true, force: true});
      }
    });

    it('is installable, and its worker stores the site under the version', async () => {
      // On a site of its own: a cache of an older version, which the new worker drops, and
      // one of someone else's, which it leaves.
      const ownServer = await serveSite(site);
      tab = await browser.tab();
      await tab.open(ownServer.url + 'manifest.webmanifest');
      await tab.page.evaluate(() => Promise.all(
          [caches.open('thermocheck-0.9.0-000000000000'), caches.open('notes')]));
      try {
        await openPage(undefined, ownServer.url);
        assert.deepEqual(await cdp.send('Page.getInstallabilityErrors'),
                         {installabilityErrors: []});
        await tab.page.evaluate(() => navigator.serviceWorker.ready);
        const stored = await waitFor(() => tab.page.evaluate(async () => {
          const names = await caches.keys();
          const mine = names.filter((name) => name.startsWith('thermocheck-'));
          const files = mine.length === 1 ?
              (await (await caches.open(mine[0])).keys()).map(({url}) => url.replace(/.*\//, '')) :
              [];
          return {names: names.sort(), files: files.sort()};
        }), ({names}) => names.length === 2, 'the older cache dropped');
        assert.match(stored.names[1], new RegExp(`^thermocheck-${version}-[0-9a-f]{12}$`));
        assert.equal(stored.names[0], 'notes');
        // The folder holds exactly the files served: those the worker stores, and itself.
        assert.deepEqual(readdirSync(site).sort(), [...stored.files, 'sw.js'].sort());

        const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.lang, 'ru');
        assert.equal(manifest.display, 'standalone');
        assert.ok(manifest.icons.some(({purpose}) => purpose === 'maskable'));
        for (const icon of manifest.icons) {
          const png = readFileSync(join(site, icon.src));
          assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
        }
      } finally {
        await ownServer.close();
      }
    });

    it('opens again with the network off', async () => {
      const ownServer = await serveSite(site);
      try {
        tab = await browser.tab();
        await tab.open(ownServer.url);
        await opened(tab);
        await tab.page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          // Once the worker controls the page, it answers every request of a reload.
          if (!navigator.serviceWorker.controller) {
            await new Promise((done) => navigator.serviceWorker.oncontrollerchange = done);
          }
        });
        await ownServer.close();
        await tab.page.setOfflineMode(true);
        await tab.page.reload();
        const {transcript} = await opened(tab);
        assert.ok(transcript.includes(kTitle));
        await line('15')(tab);
        await line('3.36')(tab);
        await transcriptShows(verdict(true) + kNumberPrompt);
      } finally {
        await ownServer.close();
      }
    });

    it('works opened from disk, with no worker', async () => {
      await openPage(undefined, pathToFileURL(join(site, 'index.html')).href);
      await line('15')(tab);
      await line('3.36')(tab);
      await transcriptShows(verdict(true) + kNumberPrompt);
      assert.equal(await tab.page.evaluate(() => navigator.serviceWorker?.controller ?? null),
                   null);
    });

    it('met no console error, exception or policy violation', () => {
      assert.deepEqual(problems, []);
      assert.deepEqual(server.requests.filter(({status}) => status !== 200), []);
    });
  });
}
