// The tab's session brought back by a reload, in a real browser, the site served over HTTP as in
// page_test.mjs (the same settings: THERMOCHECK_BROWSER, THERMOCHECK_SITE, and those of
// browsers.mjs). A reload in the middle of a question, after an ending and after a fresh start
// brings back every line once and the run at its prompt, quietly; a new tab starts afresh; a
// full storage, another release's session and a page opened from disk each have their outcome.
//
//   node --test web/tests/session_restore_test.mjs

import assert from 'node:assert/strict';
import {join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium, launchFirefox, launchWebKit} from './browsers.mjs';
import {serveSite} from './site_server.mjs';
import {sleep, waitFor} from './waiting.mjs';
import {kSlowPhone} from './slow_phone.mjs';

const engine = process.env.THERMOCHECK_BROWSER || 'chromium';
const sourceDir = resolve(fileURLToPath(import.meta.url), '../../..');
const site = resolve(process.env.THERMOCHECK_SITE || join(sourceDir, 'build-web/site'));

const kRestored = 'Сеанс восстановлен после перезагрузки страницы.';
const kRestoredEnded =
    `${kRestored} Работа была завершена. Чтобы начать заново, нажмите Enter.`;
const kReadOnly =
    'Прежний сеанс показан только для чтения: страница обновилась. Начат новый запуск.';
const kLost = 'Сеанс не сохранится при перезагрузке: браузер не даёт его хранить.';
const kNumberPrompt = 'или 0 для завершения работы с программой';

// In the page: what it shows and whether the program waits for a line.
function pageState() {
  const byId = (id) => document.getElementById(id);
  const log = byId('log');
  return {
    whole: byId('transcript').textContent,
    titles: [...byId('transcript').querySelectorAll('.run-title')].map((title) => title.textContent),
    // The log's arrivals in groups that are live: none of what a reload brought back.
    live: [...log.children].filter((group) => group.getAttribute('aria-live') !== 'off')
        .reduce((sum, group) => sum + group.childElementCount, 0),
    runState: byId('run-state').textContent,
    catchUp: byId('catch-up').textContent,
    ended: !byId('restart').hidden,
    ready: byId('loading').hidden,
    restored: performance.getEntriesByName('session restored').length > 0,
    focused: document.activeElement?.id ?? '',
    kept: Object.keys(sessionStorage).filter((key) => key.startsWith('thermocheck')).length,
  };
}

/// One tab, the same acts in each engine: puppeteer's page, or the WebDriver session's window.
function puppeteerTab(page) {
  return {
    page,
    open: (url) => page.goto(url),
    reload: () => page.reload(),
    run: (script, arg) => page.evaluate(script, arg),
    async line(text) {
      await page.type('#line', text);
      await page.keyboard.press('Enter');
    },
  };
}

function webDriverTab(session) {
  const keys = (values) => session.command('POST', '/actions', {
    actions: [{type: 'key', id: 'keyboard', actions: values.flatMap(
        (value) => [{type: 'keyDown', value}, {type: 'keyUp', value}])}],
  });
  return {
    open: (url) => session.command('POST', '/url', {url}),
    reload: () => session.command('POST', '/refresh', {}),
    run: (script, arg) => session.command(
        'POST', '/execute/sync', {script: `return (${script})(arguments[0]);`, args: [arg]}),
    async line(text) {
      const found = await session.command(
          'POST', '/element', {using: 'css selector', value: '#line'});
      const field = `/element/${Object.values(found)[0]}`;
      if (text !== '') await session.command('POST', `${field}/value`, {text});
      await keys(['\uE007']);
    },
  };
}

async function launch() {
  if (engine === 'webkit') {
    const session = await launchWebKit();
    return {
      // Each tab a window of its own, with its own session storage.
      async tab() {
        const {handle} = await session.command('POST', '/window/new', {type: 'tab'});
        await session.command('POST', '/window', {handle});
        return webDriverTab(session);
      },
      close: () => session.close(),
    };
  }
  const browser = engine === 'firefox' ? await launchFirefox() : await launchChromium();
  return {
    browser: browser.browser,
    tab: async () => puppeteerTab(await browser.browser.newPage()),
    close: () => browser.close(),
  };
}

const state = (tab) => tab.run(pageState);

/// The page waiting for a line: the opening screen's prompt or the last one shown.
async function waiting(tab, what, accept = () => true) {
  return waitFor(() => state(tab), (seen) => seen.ready && !seen.ended && accept(seen), what);
}

/// The lines typed one by one, each once the program has answered the one before.
async function typed(tab, lines) {
  for (const text of lines) {
    const before = (await state(tab)).whole;
    await tab.line(text);
    await waitFor(() => state(tab), (seen) => seen.whole.length > before.length + text.length &&
                      /\n *$/.test(seen.whole.slice(before.length)) && seen.ready,
                  `the answer to ${text}`);
  }
  // The last answer has come whole: the program waits again.
  await sleep(100);
  return state(tab);
}

/// The page after a reload that brought a session back: every line as it was, once, none of
/// it live, the one notice said, the focus in the field.
async function reloaded(tab, was, notice) {
  await tab.reload();
  const seen = await waitFor(() => state(tab), (seen) => seen.restored && seen.ready &&
                                 seen.runState === notice, 'the session brought back');
  assert.equal(seen.whole, was.whole, 'each line back once, as it was');
  assert.deepEqual(seen.titles, was.titles);
  assert.equal(seen.live, 0, 'nothing brought back is in a live group of the log');
  // The announcer says the notice, and nothing of what came back.
  assert.ok(['', notice].includes(seen.catchUp), `nothing said again: ${seen.catchUp}`);
  assert.equal(seen.focused, 'line');
  assert.ok(notice.length <= 120);
  return seen;
}

/// The page in a new tab: nothing of another tab's session.
async function freshTab(served, url = served.server.url) {
  const tab = await served.browser.tab();
  await tab.open(url);
  const seen = await waiting(tab, 'the opening screen',
                             (seen) => seen.whole.trimEnd().endsWith(kNumberPrompt));
  assert.deepEqual(seen.titles, []);
  assert.equal(seen.runState, '');
  // The session's keeper, which comes once the program is ready, keeps the tab's session.
  await waitFor(() => state(tab), (seen) => seen.kept >= 1, 'the tab\'s session kept');
  return tab;
}

describe(`the tab's session in ${engine}`, () => {
  const served = {server: null, browser: null};
  before(async () => {
    served.server = await serveSite(site);
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });

  it('comes back in the middle of a question, and the next answer is judged', async () => {
    const tab = await freshTab(served);
    const was = await typed(tab, ['7', '13.07']);
    assert.match(was.whole, /Введите ответ на второй вопрос задачи\n *\n$/);
    await reloaded(tab, was, kRestored);
    const next = await typed(tab, ['0.4']);
    assert.match(next.whole.slice(was.whole.length), /^0\.4\n *\n Ответ правильный\n/);
    assert.ok(next.live > 0, 'a new answer is live again');

    // A second reload brings back the answer given after the first.
    await reloaded(tab, next, kRestored);
  });

  it('comes back after an ending and after a fresh start; a new tab has none of it', async () => {
    const tab = await freshTab(served);
    const ended = await typed(tab, ['15', '3.37', '0']);
    assert.equal(ended.ended, true);
    const afterEnd = await reloaded(tab, ended, kRestoredEnded);
    assert.equal(afterEnd.ended, true, 'waiting for a fresh start, as before the reload');
    await tab.line('');  // Enter: a fresh start
    const fresh = await waiting(tab, 'a fresh run', (seen) => seen.titles.length === 2 &&
                                seen.whole.trimEnd().endsWith(kNumberPrompt));
    await reloaded(tab, fresh, kRestored);
    const second = await typed(tab, ['10', '87']);
    assert.match(second.whole, /Запуск 2\n[^]*87\n *\n Ответ правильный\n[^]*$/);
    assert.ok(!/Запуск 3/.test(second.whole));
    await reloaded(tab, second, kRestored);

    // Only the new tab's own fresh session, once its keeper has come.
    const other = await freshTab(served);
    await waitFor(() => state(other), (seen) => seen.kept === 1, 'the new tab\'s own session');
  });

  it('says once that a full storage will not keep the session, and goes on', async () => {
    const tab = await freshTab(served);
    // Every byte of the tab's storage taken.
    await tab.run(() => {
      for (let size = 1 << 20, index = 0; size >= 1; size >>= 2) {
        try {
          for (;;) sessionStorage.setItem(`filler-${index++}`, 'ж'.repeat(size));
        } catch {
          // full at this size: a smaller one
        }
      }
    });
    const was = await typed(tab, ['7', '13.07']);
    assert.equal(was.runState, kLost);
    const judged = await typed(tab, ['0.4']);
    assert.match(judged.whole, / Ответ правильный\n[^]*$/);
    assert.equal(judged.runState, kLost, 'said once, and left shown');
    await tab.reload();
    const seen = await waiting(tab, 'the page after the reload');
    assert.deepEqual(seen.titles, []);
    assert.ok(!seen.whole.includes('13.07'), 'nothing brought back that was not kept whole');
  });

  it('shows another release\'s session read-only and starts a new run', async () => {
    const tab = await freshTab(served);
    await typed(tab, ['15', '3.37', '0']);
    await tab.line('');
    await waiting(tab, 'a fresh run', (seen) => seen.titles.length === 2);
    const was = await typed(tab, ['7', '13.07']);
    // The session as another release of the page would have kept it.
    await tab.run(() => {
      const head = JSON.parse(sessionStorage.getItem('thermocheck-session'));
      sessionStorage.setItem('thermocheck-session',
                             JSON.stringify({...head, program: 'another'}));
    });
    await tab.reload();
    const seen = await waitFor(() => state(tab), (seen) => seen.restored && seen.ready &&
                                   seen.runState === kReadOnly, 'the session read-only');
    assert.ok(seen.whole.startsWith(was.whole), 'the earlier runs as they were');
    assert.deepEqual(seen.titles, ['Запуск 1\n', 'Запуск 2\n', 'Запуск 3\n']);
    assert.match(seen.whole.slice(was.whole.length), new RegExp(`^Запуск 3\n[^]*${kNumberPrompt}`));
    assert.equal(seen.live, 0);
    // Not replayed: the new run asks for a problem's number, and 0.4 is not an answer to it.
    const next = await typed(tab, ['7']);
    assert.match(next.whole.slice(seen.whole.length),
                 /^7\n[^]*Введите ответ на первый вопрос задачи\n *\n$/);
    // From now on the old runs are this release's earlier runs.
    await reloaded(tab, next, kRestored);
  });

  it('comes back in a page opened from disk', async () => {
    const tab = await freshTab(served, pathToFileURL(join(site, 'index.html')).href);
    const was = await typed(tab, ['7', '13.07']);
    await reloaded(tab, was, kRestored);
  });

  if (engine === 'chromium') {
    it('comes back in a private window', async () => {
      // A new browser context of puppeteer's is Chromium's off-the-record one.
      const context = await served.browser.browser.createBrowserContext();
      try {
        const tab = puppeteerTab(await context.newPage());
        await tab.open(served.server.url);
        await waiting(tab, 'the opening screen');
        const was = await typed(tab, ['7', '13.07']);
        await reloaded(tab, was, kRestored);
      } finally {
        await context.close();
      }
    });

    it('keeps the session through a reload whose program fails to load', async () => {
      const tab = await freshTab(served);
      const was = await typed(tab, ['7', '13.07']);
      // The program's WebAssembly refused, as to a page reloaded offline with no worker yet.
      const cdp = await tab.page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setBypassServiceWorker', {bypass: true});
      await tab.page.setRequestInterception(true);
      const refuse = (request) => request.url().endsWith('.wasm') ? request.abort() :
                                                                   request.continue();
      tab.page.on('request', refuse);
      await tab.reload();
      await waitFor(() => state(tab), (seen) => seen.ended &&
                        seen.runState.startsWith('Программу не удалось запустить'),
                    'the failed start');
      tab.page.off('request', refuse);
      await tab.page.setRequestInterception(false);
      await reloaded(tab, was, kRestored);
    });

    it('brings back a session of 1 000 problems within 2 s of the navigation on the slow phone', async (t) => {
      const tab = await freshTab(served);
      const cdp = await tab.page.createCDPSession();
      // Problem 7 a thousand times, each answer right.
      const lines = Array.from({length: 1000}, () => ['7', '13.07', '0.4']).flat();
      await tab.run((acts) => sessionStorage.setItem('thermocheck-session', JSON.stringify({
        ...JSON.parse(sessionStorage.getItem('thermocheck-session')),
        current: acts.map((text) => ['l', text]),
      })), lines);
      // The slow phone, its cache empty and the page's service worker passed by: every file of
      // the page comes again over its network.
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
      await cdp.send('Network.setBypassServiceWorker', {bypass: true});
      await cdp.send('Network.emulateNetworkConditions', kSlowPhone.network);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: kSlowPhone.cpuSlowdown});
      let seen;
      try {
        // A line entered as soon as the field is there, before the program has come: it waits
        // until the replay is through.
        await tab.page.reload({waitUntil: 'domcontentloaded'});
        await tab.line('7');
        seen = await waitFor(() => state(tab), (seen) => seen.restored &&
                                 seen.whole.endsWith(`первый вопрос задачи\n${' '.repeat(24)}\n`),
                             'the long session', 60000);
        const ms = await tab.run(
            () => performance.getEntriesByName('session restored')[0].startTime);
        t.diagnostic(`1 000 problems back ${Math.round(ms)} ms after the navigation, ` +
                     `${seen.whole.length} characters`);
        assert.equal(seen.whole.match(/ Ответ правильный\n/g).length, 2000);
        assert.ok(ms < 2000, `${ms} ms`);
      } finally {
        await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
        await cdp.send('Network.emulateNetworkConditions',
                       {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      }
      // The line typed meanwhile came after the last verdict replayed.
      assert.match(seen.whole, new RegExp(' Ответ правильный\n *\n Введите номер задачи\n' +
                                          '[^\n]*\n *\n7\n *\n Введите ответ на первый вопрос ' +
                                          'задачи\n *\n$'));
      const next = await typed(tab, ['13.07']);
      assert.match(next.whole,
                   / Ответ правильный\n *\n Введите ответ на второй вопрос задачи\n *\n$/);
    });
  }
});
