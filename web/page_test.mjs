// The page end to end in headless Chromium: it is opened from disk, as a student may open it,
// typed into as a person types, and its screen and end notice are read back.
//
//   node --test web/page_test.mjs            (settings below, from the environment)
//
// THERMOCHECK_PAGE        the page to open (default: build-web/index.html)
// THERMOCHECK_CHROMIUM    the browser (default: chromium or chromium-browser on PATH)
// THERMOCHECK_SCREENSHOT  where the screenshot goes (default: beside the page)

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import puppeteer from 'puppeteer-core';

const sourceDir = dirname(dirname(fileURLToPath(import.meta.url)));
const pagePath = resolve(process.env.THERMOCHECK_PAGE || join(sourceDir, 'build-web/index.html'));
const screenshotPath =
    process.env.THERMOCHECK_SCREENSHOT || join(dirname(pagePath), 'page-screenshot.png');

const kTitle = 'ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ';
const kNumberPrompt = ' или 0 для завершения работы с программой';
const kAnswerPrompt = ' Введите ответ задачи';

function findChromium() {
  if (process.env.THERMOCHECK_CHROMIUM) return process.env.THERMOCHECK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH; try the next name
    }
  }
  throw new Error('no Chromium: install Debian\'s chromium or set THERMOCHECK_CHROMIUM');
}

/// Launches the system's Chromium with a profile of its own and nothing that reaches out.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'thermocheck-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args});
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

/// The terminal view's rows as text, one line a row, as they are shown.
async function screen(page) {
  return page.$eval('.xterm-rows', (rows) => rows.innerText.replace(/\u00a0/g, ' '));
}

/// Waits until the screen holds `text` after the part already seen (`from` characters of it).
async function waitForScreen(page, text, from = 0) {
  try {
    await page.waitForFunction(
        (wanted, start) => {
          const rows = document.querySelector('.xterm-rows');
          return rows !== null && rows.innerText.replace(/\u00a0/g, ' ').indexOf(wanted, start) >= 0;
        },
        {timeout: 10000, polling: 20}, text, from);
  } catch (error) {
    assert.fail(`the screen never showed «${text}»; it holds:\n${await screen(page)}`);
  }
}

async function endNotice(page) {
  await page.waitForSelector('#restart:not([hidden])', {timeout: 10000});
  return page.$eval('#run-end-text', (notice) => notice.textContent);
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function pressControl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

/// Starts a new run with the control below the screen and waits for its number prompt.
async function startAgain(page) {
  await page.click('#restart');
  await waitForScreen(page, kNumberPrompt);
  assert.equal(await page.$eval('#restart', (button) => button.hidden), true);
}

describe('the page in headless Chromium', () => {
  let chromium;
  let page;

  before(async () => {
    chromium = await launchChromium();
    page = await chromium.browser.newPage();
    page.on('pageerror', (error) => console.error('page error:', error.message));
  });

  after(async () => {
    if (chromium) await chromium.close();
  });

  it('shows the opening screen, titled, in Russian, opened from disk', async (t) => {
    const start = performance.now();
    await page.goto(pathToFileURL(pagePath).href);
    await waitForScreen(page, kTitle);
    t.diagnostic(`opening screen ${Math.round(performance.now() - start)} ms after navigation`);
    await waitForScreen(page, kNumberPrompt);
    assert.match(await page.title(), /thermocheck/);
    assert.equal(await page.$eval('html', (html) => html.lang), 'ru');
    assert.equal(await page.evaluate(() => document.activeElement.className),
                 'xterm-helper-textarea');
  });

  it('is an 80-column view', async () => {
    const columns = await page.evaluate(() => {
      const row = document.querySelector('.xterm-rows > div');
      const cell = document.querySelector('.xterm-char-measure-element');
      return Math.round(row.getBoundingClientRect().width / cell.getBoundingClientRect().width *
                        cell.textContent.length);
    });
    assert.equal(columns, 80);
  });

  it('judges problem 15 answered right, then wrong', async () => {
    let seen = (await screen(page)).length;
    await typeLine(page, '15');
    await waitForScreen(page, kAnswerPrompt, seen);
    await typeLine(page, '3.37');
    await waitForScreen(page, ' Ответ правильный', seen);
    seen = (await screen(page)).lastIndexOf(' Ответ правильный');
    await typeLine(page, '15');
    await typeLine(page, '3.6');
    await waitForScreen(page, ' Ответ неправильный', seen);
  });

  it('echoes the typed line and lets Backspace edit it', async () => {
    const seen = (await screen(page)).lastIndexOf(' Ответ неправильный');
    // 16 has no stored answer; edited to 15 it asks for one.
    await page.keyboard.type('16');
    await waitForScreen(page, '\n16', seen);
    await page.keyboard.press('Backspace');
    await typeLine(page, '5');
    await waitForScreen(page, `\n15\n${' '.repeat(21)}\n${kAnswerPrompt}`, seen);
    await typeLine(page, '3.36');
    await waitForScreen(page, ' Ответ правильный', seen);
  });

  it('ends on «abc» with the F6101 report and says so below the screen', async () => {
    await typeLine(page, 'abc');
    await waitForScreen(page, 'run-time error F6101: READ(CON)\n- invalid INTEGER');
    const notice = await endNotice(page);
    assert.match(notice, /F6101: READ\(CON\) - invalid INTEGER/);
    assert.match(notice, /Код завершения 1\./);
    await page.screenshot({path: screenshotPath, fullPage: true});
  });

  it('starts again, and Ctrl-D on an empty line is the end of the input (F6501)', async () => {
    await startAgain(page);
    assert.doesNotMatch(await screen(page), /F6101/);
    await pressControl(page, 'KeyD');
    await waitForScreen(page, 'run-time error F6501: READ(CON)\n- end of file encountered');
    assert.match(await endNotice(page), /F6501.*Код завершения 1\./);
  });

  it('ends at Ctrl-C with no report', async () => {
    await startAgain(page);
    await typeLine(page, '15');
    await waitForScreen(page, kAnswerPrompt);
    await pressControl(page, 'KeyC');
    assert.match(await endNotice(page), /прервана/);
    assert.doesNotMatch(await screen(page), /run-time error/);
  });

  it('stops at 0 with the stop text and status 0', async () => {
    await startAgain(page);
    await typeLine(page, '0');
    await waitForScreen(page, '\n0\nStop - Program terminated.');
    assert.match(await endNotice(page), /Stop - Program terminated\. Код завершения 0\./);
  });

  it('gives the screen to assistive technology behind a visible switch', async () => {
    const tree = () => page.$eval('.xterm-accessibility-tree', (tree) => tree.textContent)
                           .catch(() => '');
    assert.equal(await tree(), '');
    assert.equal(await page.$eval('#screen-reader', (box) => box.checkVisibility()), true);
    await page.click('#screen-reader');
    await page.waitForFunction(
        (title) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(title),
        {timeout: 10000}, kTitle);
  });
});
