// The page end to end in a real browser, served over HTTP from the site folder as a student's
// browser would get it. Every engine goes through the same dialogue and ending buttons; in
// Chromium, whose DevTools protocol reaches further, also a phone's keyboard and screen, the
// accessibility tree, axe-core, the saved transcript, installing and going offline.
//
//   node --test web/tests/page_test.mjs                (settings below, from the environment)
//
// THERMOCHECK_BROWSER   chromium (default), firefox or webkit (webkit needs a display)
// THERMOCHECK_SITE      the site folder (default: build-web/site)
// THERMOCHECK_NODE_FORM the command-line form whose transcript the page's must be (default:
//                       thermocheck.js beside the site folder)
// THERMOCHECK_VERSION   the project version, which names the service worker's cache
//                       (default: the one of CMakeLists.txt)
// and the browser settings of browsers.mjs.

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium, launchFirefox, launchWebKit} from './browsers.mjs';
import {serveSite} from './site_server.mjs';
import {sleep, waitFor} from './waiting.mjs';

const sourceDir = fileURLToPath(new URL('../..', import.meta.url));
const engine = process.env.THERMOCHECK_BROWSER || 'chromium';
const site = resolve(process.env.THERMOCHECK_SITE || join(sourceDir, 'build-web/site'));
const version = process.env.THERMOCHECK_VERSION ||
    readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8').match(/\bVERSION (\d+\.\d+\.\d+)/)[1];

// The transcript the page must show is the node form's at a terminal, given the same keys: the
// same program, built from the same sources, held to the golden transcripts. It runs in a
// pseudo-terminal (util-linux's script), whose echo of the typed keys is the terminal's part.
const nodeForm =
    resolve(process.env.THERMOCHECK_NODE_FORM || join(dirname(site), 'thermocheck.js'));
const kReport = 'run-time error';
// The texts that tell prompts and verdicts apart, as the program writes them.
const kAnswerPrompt = ' Введите ответ задачи\n';
const kRight = ' Ответ правильный\n';
const kHint = 'Номер задачи или ответ, затем Enter. Ctrl-D в пустом поле — конец ввода, Ctrl-C — ' +
    'прерывание.';

// The longest an ending's report and notice take to say, after which the field has the focus.
const kSaidEnding = 15000;
const kNotTaken = 'Ввод не принят.';

// In the page: the run under way, and how many there have been.
function pageState() {
  const byId = (id) => document.getElementById(id);
  // Each arrival, in the order it came: the opening screen, then the log's (in groups). A
  // later run starts at an arrival under its heading.
  const all = [byId('opening'), ...byId('log').querySelectorAll(':scope > * > *')];
  const arrivals = all.slice(Math.max(0, all.findLastIndex(
      (arrival) => arrival.classList.contains('run-start')))).map(
      (arrival) => [...arrival.childNodes].filter((node) => !node.classList?.contains(
          'run-title')).map((node) => node.localName !== 'details' ? node.textContent :
          [...node.childNodes].filter((line) => line.localName !== 'summary').map(
              (line) => line.textContent).join('')).join(''));
  return {
    transcript: arrivals.join(''),
    arrivals,
    runs: byId('transcript').querySelectorAll('.run-title').length || 1,
    whole: byId('transcript').textContent,
    catchUp: byId('catch-up').textContent,
    runState: byId('run-state').textContent,
    ended: !byId('restart').hidden,
    ready: byId('loading').hidden,
    // When the program was first ready, by the epoch's clock (the page marks it).
    readyAt: ((mark) => mark && performance.timeOrigin + mark.startTime)(
        performance.getEntriesByName('program ready')[0]) ?? null,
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
    settled: () => page.evaluate(() => new Promise((done) => requestAnimationFrame(
        () => requestAnimationFrame(done)))),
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
    // The field focused as puppeteer's page.focus does: a click could land elsewhere while new
    // output scrolls the page.
    async control(letter) {
      await session.command('POST', '/execute/sync',
                            {script: 'document.getElementById("line").focus();', args: []});
      await keys(['\uE009', letter]);
    },
    click: async (id) => session.command('POST', `/element/${await element(id)}/click`, {}),
    settled: () => session.command('POST', '/execute/async', {
      script: 'const done = arguments[0]; ' +
          'requestAnimationFrame(() => requestAnimationFrame(() => done(null)));',
      args: [],
    }),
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
  const state = await waitFor(() => tab.state(), (state) => state.ready &&
                                  state.focused === 'line' && !state.ended &&
                                  state.arrivals.length === 1 &&
                                  state.transcript.includes('или 0 для завершения работы с программой'),
                              'the opening screen with the field focused');
  // The page has followed the new output (a frame after it), so a click lands where aimed.
  await tab.settled();
  return state;
}

// The acts of the dialogue table: what is done on the page, and the same keys at a terminal
// with what the terminal echoes (none for the end-of-input key).
const line = (text) => ({
  act: async (tab) => {
    await tab.type(text);
    await tab.enter();
  },
  keys: text + '\n',
  echo: text + '\n',
});
const control = (letter) => ({
  act: (tab) => tab.control(letter),
  keys: letter === 'd' ? '\x04' : '\x03',
  echo: letter === 'd' ? null : '^C',
});
/// Text typed, then a button: «Конец ввода» (the text without a line end, then the end of the
/// input: the key twice at a terminal) or «Прервать».
const typedThen = (text, id) => ({
  act: async (tab) => {
    if (text !== '') await tab.type(text);
    await tab.click(id);
  },
  // At a terminal the interrupt key throws away what is not yet shown: it comes after the echo.
  keys: id === 'interrupt' ? [text, '\x03'] : text + (text === '' ? '' : '\x04') + '\x04',
  echo: id === 'interrupt' ? text + '^C' : text === '' ? null : text,
});

/// The node form's screen at a terminal for the same acts, line ends as the page shows them.
/// Each act's keys go to the terminal once the program has written what the page showed before
/// that act's echo, as a student types once the prompt is there; `arrivals` are the page's.
async function nodeFormScreen(acts, arrivals) {
  const terminal = spawn('script', ['-qfec', `exec ${process.execPath} ${nodeForm} --utf-8`,
                                    '/dev/null'], {stdio: ['pipe', 'pipe', 'inherit']});
  let screen = '';
  terminal.stdout.setEncoding('utf8');
  terminal.stdout.on('data', (text) => {
    screen += text;
  });
  const ended = new Promise((done) => terminal.on('close', done));
  const shown = () => screen.replace(/\r+\n/g, '\n');
  try {
    let next = 1;  // the arrival after the opening screen
    let before = arrivals[0].length;
    for (const {keys, echo} of acts) {
      if (echo !== null) {
        const index = arrivals.findIndex((arrival, at) => at >= next && arrival.startsWith(echo));
        assert.notEqual(index, -1, `an arrival opened by the echo ${JSON.stringify(echo)}`);
        before = arrivals.slice(0, index).join('').length;
        next = index + 1;
      }
      for (const piece of [keys].flat()) {
        await waitFor(() => shown(), (text) => text.length >= before,
                      'the node form at the same point', 20000);
        terminal.stdin.write(piece);
        before += piece.length;  // the echo of a piece that the next one waits for
      }
    }
    await Promise.race([ended, sleep(20000)]);
    return shown();
  } finally {
    terminal.kill();
  }
}

// Each case runs from a fresh opening screen to the end of the run; the transcript must be the
// node form's, and `shows` what the case is about. The notice below the buttons says how the run
// ended and never repeats the report, which the log has just given.
const kEndedByReport =
    /^Работа завершена с ошибкой; сообщение о ней — в протоколе выше\. Код завершения 1\.$/;
const kDialogues = [
  {
    name: 'answers typed at a keyboard are judged, and 0 stops the program',
    acts: [line('15'), line('3.37'), line('15'), line('3.6'), line('0')],
    shows: new RegExp('^15\n[^]*Введите ответ задачи[^]*3\\.37\n[^]* Ответ правильный\n[^]*' +
                      '15\n[^]*3\\.6\n[^]* Ответ неправильный\n[^]*' +
                      '0\nStop - Program terminated\\.\n$'),
    notice: /^Работа завершена\. Код завершения 0\.$/,
  },
  {
    name: '«Конец ввода» at the number prompt is the end of the input',
    acts: [typedThen('', 'end-input')],
    shows: /^\nrun-time error F6501: READ\(CON\)\n- end of file encountered\n/,
    notice: kEndedByReport,
  },
  {
    name: 'Ctrl-D in the empty field is the end of the input',
    acts: [control('d')],
    shows: /F6501/,
    notice: kEndedByReport,
  },
  {
    name: '«Конец ввода» after typed text sends it without a line end, then ends the input',
    acts: [line('15'), typedThen('3.36', 'end-input')],
    shows: /3\.36 +\n Ответ правильный\n[^]*F6501/,
    notice: kEndedByReport,
  },
  {
    name: '«Прервать» ends the run at once with no report',
    acts: [line('15'), typedThen('3.3', 'interrupt')],
    shows: /Введите ответ задачи\n +\n3\.3\^C$/,
    notice: /^Работа прервана/,
  },
  {
    name: 'Ctrl-C with nothing selected is the interrupt',
    acts: [line('15'), control('c')],
    shows: /Введите ответ задачи\n +\n\^C$/,
    notice: /^Работа прервана/,
  },
  {
    // Each Cyrillic letter is two bytes of UTF-8 but one character of the program's line.
    name: 'a line of 131 characters is read whole',
    acts: [line('ж'.repeat(131))],
    shows: /F6101: READ\(CON\)\n- invalid INTEGER\n/,
    notice: kEndedByReport,
  },
  {
    name: 'a line of 132 characters overflows the terminal buffer',
    acts: [line('ж'.repeat(132))],
    shows: /F6407: READ\(CON\)\n- terminal buffer overflow\n/,
    notice: kEndedByReport,
  },
];

/// The site served and a browser, started before the tests of the `describe` that asks for
/// them and closed after its last.
function siteInBrowser() {
  const served = {server: null, browser: null};
  before(async () => {
    served.server = await serveSite(site);
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}

describe(`the page in ${engine}`, () => {
  const served = siteInBrowser();

  it('runs the dialogue and the ending buttons as the node form does; «Начать заново» starts anew',
     async (t) => {
       const tab = await served.browser.tab();
       const start = performance.now();
       await tab.open(served.server.url);
       const {transcript: opening} = await opened(tab);
       t.diagnostic(`opening screen ${Math.round(performance.now() - start)} ms after navigation`);
       assert.match(opening, /^ +\n ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ\n/);
       for (const [index, dialogue] of kDialogues.entries()) {
         if (index > 0) {
           await tab.click('restart');
           const restarted = await opened(tab);
           assert.equal(restarted.transcript, opening, `a new run before «${dialogue.name}»`);
           assert.equal(restarted.ended, false);
         }
         for (const {act} of dialogue.acts) await act(tab);
         // Ended by a button, the focus comes back to the field once the report and the notice
         // have been said.
         const state = await waitFor(() => tab.state(), (state) => state.ended &&
                                         state.focused === 'line', `the end of «${dialogue.name}»`,
                                     kSaidEnding);
         assert.equal(state.transcript, await nodeFormScreen(dialogue.acts, state.arrivals),
                      dialogue.name);
         assert.match(state.transcript.slice(opening.length), dialogue.shows, dialogue.name);
         const [notice, howToRestart] = state.runState.split(/ (?=Чтобы начать заново)/);
         assert.match(notice, dialogue.notice, dialogue.name);
         assert.equal(howToRestart, 'Чтобы начать заново, нажмите Enter.', dialogue.name);
         assert.ok(!state.runState.includes(kReport), dialogue.name);
         // The focus is in the field, where the next key is answered.
         assert.equal(state.focused, 'line', dialogue.name);
       }
       // Each run stays in the transcript, under its heading.
       const {runs, whole} = await tab.state();
       assert.equal(runs, kDialogues.length);
       assert.match(whole, new RegExp(`^Запуск 1\n${'[^]*Запуск \\d\n'.repeat(runs - 1)}`));
       assert.match(whole, /3\.37\n[^]*F6501[^]*F6407/);
     });

  it('answers a line entered before the program and the page\'s own files have come',
     async () => {
       // The program's script held back by the server, as a slow network would: the document
       // is there, its own script has run, the program has not come. (WebKit is driven in a
       // session of its own, whose commands do not wait for the document to load.) On a site of
       // its own, which no service worker answers for.
       const ownServer = await serveSite(site);
       const release = ownServer.holdBack('/thermocheck-page.js');
       let eager = null;
       try {
         let tab;
         if (engine === 'webkit') {
           eager = await launchWebKit({pageLoadStrategy: 'none'});
           tab = webDriverTab(eager);
         } else {
           tab = await served.browser.tab();
         }
         const navigation = tab.open(ownServer.url);
         if (engine === 'webkit') await navigation;
         // (The first probes may meet the blank document's end.)
         const early = await waitFor(() => tab.state().catch(() => null), (state) =>
                                         state?.focused === 'line' && !state.ready,
                                     'the field, the program still to come');
         assert.match(early.transcript, /ПРОГРАММА ДЛЯ КОНТРОЛЯ[^]* или 0 для завершения работы/);
         await tab.type('15');
         await tab.enter();
         // The page is still the one opened: nothing submitted, nothing reloaded.
         const waiting = await waitFor(() => tab.state(), ({arrivals}) => arrivals.length === 2,
                                       'the echo of the early line');
         assert.deepEqual(waiting.arrivals.slice(1), ['15\n']);
         assert.equal(waiting.ready, false);
         release();
         await navigation;
         const {arrivals} = await waitFor(() => tab.state(), ({arrivals, ready}) =>
                                              ready && arrivals.at(-1).includes(kAnswerPrompt),
                                          'the answer prompt');
         assert.equal(arrivals.length, 3);
         await tab.type('3.36');
         await tab.enter();
         await waitFor(() => tab.state(), ({arrivals}) => arrivals.at(-1)?.includes(kRight),
                       'the verdict');
       } finally {
         release();
         await eager?.close();
         await ownServer.close();
       }
     });

  it('sends at most 60 000 bytes before the program is ready, headers included', async () => {
    // A first visit, to a site of its own: nothing cached, no worker. Its server counts what it
    // sent, and when.
    const ownServer = await serveSite(site);
    try {
      const tab = await served.browser.tab();
      await tab.open(ownServer.url);
      const {readyAt} = await waitFor(() => tab.state(), ({readyAt}) => readyAt !== null,
                                      'the program ready');
      const sent = ownServer.requests.filter(({sentAt}) => sentAt !== null && sentAt <= readyAt);
      const bytes = sent.reduce((sum, each) => sum + each.bytes, 0);
      const files = sent.map(({path, bytes}) => `${path} ${bytes}`).join(', ');
      assert.ok(sent.some(({path}) => path === '/thermocheck-page.wasm'), files);
      assert.ok(bytes <= 60000, `${bytes} bytes: ${files}`);
    } finally {
      await ownServer.close();
    }
  });

  it('asked for no file that the site lacks', () => {
    assert.ok(served.server.requests.length > 0);
    assert.deepEqual(served.server.requests.filter(({status}) => status !== 200), []);
  });
});

if (engine === 'chromium') {
  describe('the page in Chromium, as phones and assistive technology use it', () => {
    const served = siteInBrowser();
    let tab;
    let cdp;
    const problems = [];  // console errors, uncaught exceptions, policy violations

    /// A fresh tab on the served page, at the opening screen, that reports its problems.
    async function openPage(viewport = {width: 900, height: 1000}, url = served.server.url) {
      tab = await served.browser.tab();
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

    /// Waits for an arrival opened by `echo` and holding `text`.
    async function answered(echo, text) {
      return waitFor(() => tab.state(), ({arrivals}) => arrivals.at(-1).startsWith(echo) &&
                         arrivals.at(-1).includes(text),
                     `«${text}» after ${JSON.stringify(echo)}`);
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
          await answered(`${problem}\n`, kAnswerPrompt);
          await phoneType(typing.pieces(answer), typing.pause);
          await answered(`${answer}\n`, kRight);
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
        await line('15').act(tab);
        await line('3.36').act(tab);
        await answered('3.36\n', kRight);
        // The page follows the output at the next frame.
        const after = await waitFor(layout, (after) => after.last.length > 0 &&
                                        after.last.every((box) => inWindow(box, after, true)),
                                    `${name}: the prompt in view`);
        assert.ok(after.scrollWidth <= after.width, name);
        await tab.page.close();
      }
    });

    it('shows 80 columns from 768 px', async () => {
      await openPage({width: 768, height: 900});
      const columns = await tab.page.evaluate(() => {
        const log = document.getElementById('transcript');
        const range = document.createRange();
        // The title, a line of 52 characters that does not wrap at this width.
        const title = [...log.querySelectorAll('span')].find(
            (line) => line.firstChild?.nodeValue?.includes('ПРОГРАММА ДЛЯ')).firstChild;
        const characters = title.length - 1;  // without the line end
        range.setStart(title, 0);
        range.setEnd(title, characters);
        const style = getComputedStyle(log);
        const width = log.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);
        return width / (range.getBoundingClientRect().width / characters);
      });
      assert.ok(columns >= 80, `${columns} columns`);
    });

    it('gives assistive technology each arrival alone, line by line, and no blank line',
       async () => {
         await openPage();
         // Every change to the log, as a screen reader is told of it.
         await tab.page.evaluate(() => {
           window.changes = [];
           new MutationObserver((records) => {
             for (const {type, addedNodes, removedNodes} of records) {
               window.changes.push({type, removed: removedNodes.length,
                                    added: [...addedNodes].map((node) => node.textContent)});
             }
           }).observe(document.getElementById('transcript'),
                      {childList: true, subtree: true, characterData: true, attributes: true,
                       attributeFilter: ['aria-hidden', 'hidden', 'lang']});
         });
         // A line at a time, as a student who hears each answer before typing on.
         await line('15').act(tab);
         await answered('15\n', kAnswerPrompt);
         await sleep(1200);
         await line('3.36').act(tab);
         const {arrivals} = await answered('3.36\n', kRight);
         // Each addition is one new arrival, a typed line with its answer; nothing shown before
         // is changed or taken away.
         const changes = await tab.page.evaluate(() => window.changes);
         assert.deepEqual(changes.map(({type, removed, added}) => [type, removed, added.length]),
                          Array(2).fill(['childList', 0, 1]));
         assert.deepEqual(changes.map(({added}) => added[0]), arrivals.slice(1));
         const [, asked, judged] = arrivals;
         assert.match(asked, /^15\n +\n Введите ответ задачи\n +\n$/);
         assert.match(judged, /^3\.36\n +\n Ответ правильный\n[^]* Введите номер задачи\n/);

         const {nodes} = await cdp.send('Accessibility.getFullAXTree');
         const byId = new Map(nodes.map((node) => [node.nodeId, node]));
         const property = (node, name) =>
             node.properties?.find((entry) => entry.name === name)?.value.value;
         const logs = nodes.filter((node) => node.role?.value === 'log');
         assert.equal(logs.length, 1);
         // Unnamed: a screen reader says a live region's name before each of its messages.
         assert.equal(logs[0].name?.value ?? '', '');
         assert.equal(property(logs[0], 'live'), 'polite');
         // The transcript: the opening screen, then the log.
         const {root} = await cdp.send('DOM.getDocument');
         const {nodeId} = await cdp.send('DOM.querySelector',
                                         {nodeId: root.nodeId, selector: '#transcript'});
         const {node: {backendNodeId}} = await cdp.send('DOM.describeNode', {nodeId});
         const inTranscript = (holder) => {
           let node = holder;
           while (node !== undefined && node.backendDOMNodeId !== backendNodeId) {
             node = byId.get(node.parentId);
           }
           return node !== undefined;
         };
         // The texts but the line breaks.
         const texts = nodes.filter((node) => node.role?.value === 'StaticText' &&
                                              inTranscript(node))
                           .map((node) => node.name.value).filter((text) => text !== '\n');
         // One line a text, none blank: what browse mode reads, line by line.
         assert.deepEqual(texts.filter((text) => text.trim() === '' ||
                                                 text.trimEnd().includes('\n')), []);
         const lines = arrivals.join('').split('\n').filter((text) => text.trim() !== '');
         assert.deepEqual(texts.map((text) => text.replace(/\n$/, '')), lines);
         const heading = nodes.find((node) => node.role?.value === 'heading' &&
                                              node.name?.value === 'Протокол');
         assert.ok(heading, 'the heading «Протокол» above the log');
         // The field, named by the opening screen and its label until the focus first leaves
         // it (below), and described by its hint alone.
         const field = nodes.find((node) => node.role?.value === 'textbox');
         assert.match(field.name.value, /^ ПРОГРАММА ДЛЯ КОНТРОЛЯ[^]* Строка ввода$/);
         assert.equal(field.description.value, kHint);
         // Nothing empty to stop at: the notice of the run's end and the announcer are plain
         // live regions, ignored by the tree while they are empty.
         assert.deepEqual(nodes.filter((node) => ['status', 'alert'].includes(node.role?.value)),
                          []);
         // The loading notice is no output: it is outside the log, and hidden once there is some.
         assert.equal(await tab.page.$eval('#loading', (loading) =>
                          loading.hidden && loading.closest('[aria-live], [role]') === null), true);
       });

    /// From now on, each focus move.
    const watchFocus = () => tab.page.evaluate(() => {
      window.moves = [];
      document.addEventListener('focusin', ({target}) => window.moves.push(target.id));
    });
    const moves = () => tab.page.evaluate(() => window.moves);

    /// What a screen reader says of the field as it takes the focus: its name, role and
    /// description, from the accessibility tree.
    async function fieldSaid() {
      const {nodes} = await cdp.send('Accessibility.getFullAXTree');
      const field = nodes.find((node) => node.role?.value === 'textbox');
      return {name: field.name.value, description: field.description?.value ?? ''};
    }

    const kEndings = [
      {name: 'a typed line', before: [], act: () => line('abc').act(tab), moves: []},
      {name: '«Конец ввода» in the empty field', before: [],
       act: () => tab.click('end-input'), moves: ['end-input', 'line']},
      {name: '«Прервать»', before: ['15'], act: () => tab.click('interrupt'),
       moves: ['interrupt', 'line']},
    ];

    it('ends with the focus in the field, moved at most once; a key after the end is answered, ' +
       'and Enter starts anew below the run', async () => {
      for (const ending of kEndings) {
        await openPage();
        for (const text of ending.before) {
          await line(text).act(tab);
          await answered(`${text}\n`, kAnswerPrompt);
        }
        await watchFocus();
        await ending.act();
        const ended = await waitFor(() => tab.state(), (state) => state.ended &&
                                        state.focused === 'line', 'the end', kSaidEnding);
        // A frame on, when the buttons have gone.
        await tab.page.evaluate(() => new Promise((done) => requestAnimationFrame(
            () => requestAnimationFrame(() => setTimeout(done)))));
        assert.deepEqual(await moves(), ending.moves, ending.name);
        assert.equal(ended.focused, 'line', ending.name);
        assert.match(ended.runState, /Чтобы начать заново, нажмите Enter\.$/, ending.name);
        // Typed after the end, the keys are not taken, and the student hears why once the
        // typing stops.
        await tab.type('3.36');
        const told = await waitFor(() => tab.state(), ({catchUp}) => catchUp.includes(kNotTaken),
                                   'the notice after a key');
        // (With what the keys cut off of the run's last arrival, if they came that soon.)
        assert.ok(told.catchUp.endsWith(`Ввод не принят. ${told.runState}`), ending.name);
        assert.equal(await tab.page.$eval('#line', (field) => field.value), '', ending.name);
        assert.deepEqual(told.arrivals, ended.arrivals, ending.name);
        // Enter: a new run, the earlier one kept above it, the focus where it was.
        await tab.enter();
        const again = await opened(tab);
        assert.equal(again.runs, 2, ending.name);
        assert.ok(again.whole.startsWith('Запуск 1\n' + ended.transcript + 'Запуск 2\n'),
                  ending.name);
        assert.deepEqual(await moves(), ending.moves, ending.name);
        await tab.page.close();
      }
    });

    it('names the field by the opening screen until it first loses the focus, then shortly',
       async () => {
         await openPage();
         const first = await fieldSaid();
         assert.match(first.name, /^ ПРОГРАММА ДЛЯ КОНТРОЛЯ[^]* или 0 для завершения работы с программой Строка ввода$/);
         await watchFocus();
         await tab.type('15');
         await tab.page.keyboard.press('Tab');
         assert.equal((await tab.state()).focused, 'end-input');
         await tab.page.keyboard.down('Shift');
         await tab.page.keyboard.press('Tab');
         await tab.page.keyboard.up('Shift');
         assert.equal((await tab.state()).focused, 'line');
         assert.equal(await tab.page.$eval('#line', (field) => field.value), '15');
         assert.deepEqual(await moves(), ['end-input', 'line']);
         // Its label and hint, well within 250 characters with the role a reader adds.
         const back = await fieldSaid();
         assert.deepEqual(back, {name: 'Строка ввода', description: kHint});
         assert.ok(back.name.length + back.description.length <= 200);
       });

    it('says again, in order, what typing ahead cut off, once the typing stops', async () => {
      await openPage();
      // A line a second: each answer heard as it comes, nothing said again.
      await line('15').act(tab);
      await answered('15\n', kAnswerPrompt);
      await sleep(1200);
      await line('3.36').act(tab);
      await answered('3.36\n', kRight);
      // (Long enough to hear the verdict to its last word at an ordinary rate.)
      await sleep(3000);
      assert.equal((await tab.state()).catchUp, '');
      // Three lines at 25 ms a key: all three answers, said again in one message; in the log,
      // the second and third where the log is not live.
      await tab.page.keyboard.type('15\n3.36\n7\n', {delay: 25});
      const live = () => tab.page.$$eval('#log > * > *', (arrivals) => arrivals.map(
          (arrival) => arrival.closest('[aria-live]').getAttribute('aria-live')));
      const {catchUp, arrivals} = await waitFor(() => tab.state(), ({catchUp}) => catchUp !== '',
                                                'what was cut off, said again', 5000);
      assert.deepEqual((await live()).slice(-4), ['polite', 'polite', 'off', 'off']);
      const said = (arrival) => arrival.split('\n').map((text) => text.trim())
                                     .filter((text) => text !== '').join(' ');
      assert.equal(catchUp, arrivals.slice(-3).map(said).join(' '));
      assert.match(catchUp, /^15 Введите ответ задачи 3\.36 Ответ правильный .* 7 Введите ответ/);
      // Then the log is live again.
      await sleep(1200);
      await line('3.36').act(tab);
      await answered('3.36\n', ' Введите ответ на второй вопрос задачи\n');
      assert.equal((await live()).at(-1), 'polite');
      // A long stretch typed ahead goes into quiet groups of the same size as the live ones,
      // whose cost a line does not grow with the session.
      await sleep(1200);
      await tab.page.keyboard.type('0.5\n' + '15\n3.36\n'.repeat(25), {delay: 2});
      // (What was never heard first: the stretch, then the verdict it cut off.)
      await waitFor(() => tab.state(), ({catchUp}) => catchUp.split(
          '3.36 Ответ правильный Введите номер задачи или 0 для завершения работы с программой')
          .length === 26, 'the long stretch said again');
      const groups = await tab.page.$$eval('#log > *', (groups) => groups.map(
          (group) => [group.getAttribute('aria-live'), group.childElementCount]));
      assert.ok(groups.every(([, size]) => size <= 40), JSON.stringify(groups));
      assert.ok(groups.filter(([quiet]) => quiet === 'off').length >= 2, JSON.stringify(groups));
      // Two lines typed right after a fresh start: the new run's title and prompt, then both
      // answers.
      await sleep(1200);
      await line('abc').act(tab);
      await waitFor(() => tab.state(), (state) => state.ended, 'the end');
      await sleep(1200);
      await tab.enter();
      await opened(tab);
      await tab.page.keyboard.type('15\n3.36\n', {delay: 25});
      const {catchUp: afresh} = await waitFor(() => tab.state(), ({catchUp}) =>
                                                  catchUp.startsWith('Запуск 2'),
                                              'the fresh start said again');
      assert.equal(afresh, 'Запуск 2 Введите номер задачи или 0 для завершения работы с ' +
                   'программой 15 Введите ответ задачи 3.36 Ответ правильный Введите номер ' +
                   'задачи или 0 для завершения работы с программой');
    });

    it('says again a verdict typed over before its last word, never what it has said again',
       async () => {
         await openPage();
         await line('15').act(tab);
         await answered('15\n', kAnswerPrompt);
         await sleep(1200);
         // Typed on 1.5 s after «21.707 Ответ неправильный» came, before its last word at 175
         // words a minute: said again once the typing stops, its verdict early.
         await line('21.707').act(tab);
         await answered('21.707\n', ' Ответ неправильный\n');
         await sleep(1500);
         await line('15').act(tab);
         const {catchUp} = await waitFor(() => tab.state(), ({catchUp}) => catchUp !== '',
                                         'the verdict said again', 5000);
         // (What was never heard first, then what was cut off.)
         assert.match(catchUp, /^15 Введите ответ задачи 21\.707 Ответ неправильный Введите номер задачи или 0 для (?:\S+ )*программой$/);
         assert.ok(catchUp.indexOf('Ответ') < 40);
         // Cut off in its turn at once, it is not said again.
         await tab.type('3.36');
         await tab.enter();
         await answered('3.36\n', kRight);
         await sleep(3000);
         assert.equal((await tab.state()).catchUp, catchUp);
       });

    it('says a fresh start as its title and prompt, under a heading, its opening screen folded',
       async () => {
         await openPage();
         await line('abc').act(tab);
         await waitFor(() => tab.state(), (state) => state.ended, 'the end');
         await sleep(1200);
         await tab.enter();
         await opened(tab);
         const {catchUp} = await waitFor(() => tab.state(), ({catchUp}) =>
                                             catchUp.startsWith('Запуск 2'), 'the title said');
         assert.equal(catchUp, 'Запуск 2 Введите номер задачи или 0 для завершения работы с ' +
                      'программой');
         assert.ok(catchUp.length <= 150);
         // In browse mode: the heading, the fold, and the program's prompt, the run's first
         // dialogue line; none of it in a live region.
         const start = await tab.page.$eval('#log .run-start', (arrival) => ({
           live: arrival.closest('[aria-live]').getAttribute('aria-live'),
           children: [...arrival.children].slice(0, 3).map((child) => [child.localName,
                                                                        child.textContent]),
           folded: arrival.querySelector('details').open,
         }));
         assert.equal(start.live, 'off');
         assert.deepEqual(start.children.map(([name]) => name), ['h3', 'details', 'span']);
         assert.equal(start.children[0][1], 'Запуск 2\n');
         assert.match(start.children[1][1], /^Заставка программы, как в запуске 1/);
         assert.equal(start.children[2][1], ' Введите номер задачи\n');
         assert.equal(start.folded, false);
         // The first run's title is a heading too.
         assert.deepEqual(await tab.page.$$eval('h3', (headings) => headings.map(
                              (heading) => heading.textContent)), ['Запуск 1\n', 'Запуск 2\n']);
       });

    it('says an ending\'s report and notice first, with the field, once; a key then loses ' +
       'nothing', async () => {
      const kEndingButtons = [
        {id: 'end-input', before: [], said: /^run-time error F6501: READ\(CON\) - end of file encountered Работа завершена с ошибкой; [^]* Чтобы начать заново, нажмите Enter\. Строка ввода$/},
        {id: 'interrupt', before: ['15'], said: /^\^C Работа прервана \(как в терминале, без сообщения об ошибке\)\. Чтобы начать заново, нажмите Enter\. Строка ввода$/},
      ];
      for (const {id, before, said} of kEndingButtons) {
        for (const press of [false, true]) {
          await openPage();
          for (const text of before) {
            await line(text).act(tab);
            await answered(`${text}\n`, kAnswerPrompt);
          }
          await sleep(1200);
          await watchFocus();
          await tab.click(id);
          const ended = await waitFor(() => tab.state(), (state) => state.ended, 'the end');
          assert.equal(ended.focused, 'line');
          assert.deepEqual(await moves(), [id, 'line']);
          // The field says the report and the notice before its label, and the log does not.
          const field = await fieldSaid();
          assert.match(field.name, said);
          assert.equal(field.description, kHint);
          assert.equal(await tab.page.$eval('#log', (log) => log.lastElementChild
              .lastElementChild.closest('[aria-live]').getAttribute('aria-live')), 'off');
          if (press) {
            await tab.page.keyboard.type('7');
            const told = await waitFor(() => tab.state(), ({catchUp}) =>
                                           catchUp.includes(kNotTaken), 'the report said again');
            assert.match(told.catchUp, id === 'end-input' ?
                /^run-time error F6501: READ\(CON\) - end of file encountered Работа завершена/ :
                /^\^C Работа прервана/);
          } else {
            await sleep(2000);
            assert.equal((await tab.state()).catchUp, '');
          }
          await tab.page.close();
        }
      }
    });

    it('starts a run whose buttons show at an Enter within a frame of the end', async () => {
      await openPage();
      // Enter as the run's report is shown, before the next frame is drawn.
      await tab.page.evaluate(() => {
        new MutationObserver((records, observer) => {
          if (!document.getElementById('log').textContent.includes('run-time error')) return;
          observer.disconnect();
          // A task on: the run has ended, and the frame that shows its ending is still to come.
          setTimeout(() => {
            window.beforeFrame = document.getElementById('restart').hidden;
            document.getElementById('controls').requestSubmit();
          });
        }).observe(document.getElementById('log'), {childList: true, subtree: true});
      });
      await line('abc').act(tab);
      await waitFor(() => tab.state(), ({runs}) => runs === 2, 'the second run');
      assert.equal(await tab.page.evaluate(() => window.beforeFrame), true);
      await tab.settled();
      await sleep(100);
      assert.deepEqual(await tab.page.$$eval('.buttons button', (buttons) => buttons.map(
                           (button) => [button.id, button.hidden])),
                       [['end-input', false], ['interrupt', false], ['restart', true],
                        ['save', false]]);
    });

    it('shows the focused bottom control whole, its focus ring too, at 400 % zoom', async () => {
      // A 1280 × 800 window at 400 %.
      await openPage({width: 320, height: 200, deviceScaleFactor: 4});
      const tabs = async (count) => {
        for (let press = 0; press < count; ++press) await tab.page.keyboard.press('Tab');
        await tab.settled();
      };
      // To the button, back to the field as a save takes it back, a line answered, and to
      // the button again.
      await tabs(3);
      await tab.page.focus('#line');
      await line('15').act(tab);
      await answered('15\n', kAnswerPrompt);
      await tab.settled();
      await tabs(3);
      assert.equal((await tab.state()).focused, 'save');
      const box = await tab.page.$eval('#save', (button) => {
        const {top, bottom, left, right} = button.getBoundingClientRect();
        const ring = parseFloat(getComputedStyle(button).outlineWidth) +
            parseFloat(getComputedStyle(button).outlineOffset);
        return {top: top - ring, bottom: bottom + ring, left: left - ring, right: right + ring,
                height: innerHeight, width: innerWidth};
      });
      assert.ok(box.top >= 0 && box.bottom <= box.height && box.left >= 0 &&
                box.right <= box.width, JSON.stringify(box));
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

    it('has no axe-core violations in light, dark and forced colours, start to end', async () => {
      const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                               'utf8');
      const kSchemes = [
        ['light', {name: 'prefers-color-scheme', value: 'light'}],
        ['dark', {name: 'prefers-color-scheme', value: 'dark'}],
        ['forced colours', {name: 'forced-colors', value: 'active'}],
      ];
      for (const [scheme, feature] of kSchemes) {
        await openPage();
        // By the protocol itself: puppeteer's emulateMediaFeatures refuses forced-colors.
        await cdp.send('Emulation.setEmulatedMedia', {features: [feature]});
        const query = `(${feature.name}: ${feature.value})`;
        assert.ok(await tab.page.evaluate((media) => matchMedia(media).matches, query), query);
        // Evaluated by the browser's own tools, past the page's script policy.
        await tab.page.evaluate(axe);
        const stages = [
          ['the opening screen', async () => {}],
          ['mid-dialogue', async () => {
            await line('15').act(tab);
            await answered('15\n', kAnswerPrompt);
          }],
          ['after the end', async () => {
            await line('abc').act(tab);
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

    it('saves the transcript as UTF-8 text, each run titled and its ending said; the dialogue ' +
       'goes on in the field', async () => {
      await openPage();
      const folder = mkdtempSync(join(tmpdir(), 'thermocheck-download-'));
      const files = () => readdirSync(folder).filter((name) => name.endsWith('.txt'));
      try {
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        await line('15').act(tab);
        await line('3.37').act(tab);
        await line('1.5').act(tab);
        const {transcript: first} = await waitFor(() => tab.state(), (state) => state.ended,
                                                  'the end');
        assert.match(first, /3\.37\n[^]*F6101/);
        // The report is the one English text of the Russian log.
        assert.deepEqual(await tab.page.$$eval('#transcript [lang]', (spans) => spans.map(
                             (span) => [span.lang, span.textContent])),
                         [['en', '\nrun-time error F6101: READ(CON)\n- invalid INTEGER\n']]);
        assert.equal(await tab.page.$eval('#transcript', (log) => log.lang), 'ru');
        // A second run interrupted mid-line, then a third under way, saved in its middle.
        await tab.enter();
        await opened(tab);
        await line('15').act(tab);
        await answered('15\n', kAnswerPrompt);
        await tab.type('3.3');
        await tab.control('c');
        await waitFor(() => tab.state(), (state) => state.ended, 'the interrupt');
        await tab.enter();
        await opened(tab);
        await line('15').act(tab);
        await answered('15\n', kAnswerPrompt);
        await tab.click('save');
        const [name] = await waitFor(files, (names) => names.length === 1, 'the saved file');
        assert.match(name, /^thermocheck-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
        const reported = 'Работа завершена с ошибкой; сообщение о ней — в протоколе выше. ' +
            'Код завершения 1.\n';
        const interrupted = 'Работа прервана (как в терминале, без сообщения об ошибке).\n';
        const third = (await tab.state()).transcript;
        const file = readFileSync(join(folder, name), 'utf8');
        const runs = file.split(/^(?=Запуск \d\n)/m);
        assert.deepEqual(runs.map((run) => run.split('\n')[0]), ['Запуск 1', 'Запуск 2', 'Запуск 3']);
        assert.equal(runs[0], `Запуск 1\n${first}${reported}`);
        assert.ok(runs[1].endsWith(`\n3.3^C\n${interrupted}`), runs[1]);
        assert.equal(runs[2], `Запуск 3\n${third}`);
        assert.ok(file.endsWith('\n'));
        // The notice says where the file went and its name; the focus is in the field, where the
        // next line goes to the program, and Enter there never saves again.
        const notice = await tab.page.$eval('#save-state', (element) => element.textContent);
        assert.equal(notice, `Протокол сохранён в папку загрузок браузера, файл ${name}.`);
        await waitFor(() => tab.state(), ({catchUp}) => catchUp.endsWith(notice), 'the notice said');
        assert.equal((await tab.state()).focused, 'line');
        await line('3.36').act(tab);
        await answered('3.36\n', kRight);
        await sleep(500);
        assert.equal(files().length, 1);
      } finally {
        rmSync(folder, {recursive: true, force: true});
      }
    });

    it('is installable, and its worker stores the site under the version', async () => {
      // On a site of its own: a cache of an older version, which the new worker drops, and
      // one of someone else's, which it leaves.
      const ownServer = await serveSite(site);
      tab = await served.browser.tab();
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
        assert.match(stored.names[1], new RegExp(`^thermocheck-${version}-[0-9a-f]{12} /$`));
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
        tab = await served.browser.tab();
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
        assert.ok(transcript.includes('ПРОГРАММА ДЛЯ КОНТРОЛЯ'));
        await line('15').act(tab);
        await line('3.36').act(tab);
        await answered('3.36\n', kRight);
      } finally {
        await ownServer.close();
      }
    });

    it('works opened from disk, with no worker', async () => {
      await openPage(undefined, pathToFileURL(join(site, 'index.html')).href);
      await line('15').act(tab);
      await line('3.36').act(tab);
      await answered('3.36\n', kRight);
      assert.equal(await tab.page.evaluate(() => navigator.serviceWorker?.controller ?? null),
                   null);
    });

    it('met no console error, exception or policy violation', () => {
      assert.deepEqual(problems, []);
      assert.deepEqual(served.server.requests.filter(({status}) => status !== 200), []);
    });
  });
}
