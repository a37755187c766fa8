// The page end to end in headless Chromium: it is opened from disk, as a student may open it,
// typed into as a person types, and its screen and end notice are read back.
//
//   node --test web/page_test.mjs            (settings below, from the environment)
//
// THERMOCHECK_PAGE        the page to open (default: build-web/index.html)
// THERMOCHECK_SCREENSHOT  where the screenshot goes (default: beside the page)
// THERMOCHECK_CHROMIUM    the browser (chromium.mjs)

import assert from 'node:assert/strict';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium} from './chromium.mjs';

const sourceDir = dirname(dirname(fileURLToPath(import.meta.url)));
const pagePath = resolve(process.env.THERMOCHECK_PAGE || join(sourceDir, 'build-web/index.html'));
const screenshotPath =
    process.env.THERMOCHECK_SCREENSHOT || join(dirname(pagePath), 'page-screenshot.png');

const kTitle = 'ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ';
const kNumberPrompt = ' или 0 для завершения работы с программой';
const kAnswerPrompt = ' Введите ответ задачи';

/// The terminal view's rows as text, one line a row, as they are shown.
async function screen(page) {
  return page.$eval('.xterm-rows', (rows) => rows.innerText.replace(/\u00a0/g, ' '));
}

/// Waits until the screen shows `pattern`: a RegExp, or a string to be found as it is. The
/// screen is the view's 30 rows, which scroll, so a pattern names what is new by its context.
async function waitForScreen(page, pattern) {
  const source = pattern instanceof RegExp ? pattern.source :
                                             pattern.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  try {
    await page.waitForFunction(
        (wanted) => {
          const rows = document.querySelector('.xterm-rows');
          return rows !== null && new RegExp(wanted).test(rows.innerText.replace(/\u00a0/g, ' '));
        },
        {timeout: 10000, polling: 20}, source);
  } catch (error) {
    assert.fail(`the screen never showed ${pattern}; it holds:\n${await screen(page)}`);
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

/// Starts a new run with the control below the screen and waits for its opening screen, on a
/// screen that holds nothing of the run before.
async function startAgain(page) {
  await page.click('#restart');
  await waitForScreen(page, new RegExp(`^ *\\n ${kTitle}\\n[^]*\\n${kNumberPrompt}\\n +\\s*$`));
  assert.equal(await page.$eval('#restart', (button) => button.hidden), true);
}

describe('the page in headless Chromium', () => {
  let chromium;
  let page;

  before(async () => {
    chromium = await launchChromium();
    page = await chromium.browser.newPage();
    await page.setViewport({width: 900, height: 1000});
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
    await typeLine(page, '15');
    await waitForScreen(page, new RegExp(`\\n15\\n +\\n${kAnswerPrompt}\\n`));
    await typeLine(page, '3.37');
    await waitForScreen(page, /\n3\.37\n +\n Ответ правильный\n/);
    await typeLine(page, '15');
    await typeLine(page, '3.6');
    await waitForScreen(page, /\n3\.6\n +\n Ответ неправильный\n/);
  });

  it('echoes the typed line and lets Backspace edit it', async () => {
    // 16 has no stored answer; edited to 15 it asks for one.
    await page.keyboard.type('16');
    await waitForScreen(page, /\n16\s*$/);
    await page.keyboard.press('Backspace');
    await waitForScreen(page, /\n1\s*$/);
    await typeLine(page, '5');
    await typeLine(page, '3.36');
    await waitForScreen(
        page, new RegExp(`\\n15\\n +\\n${kAnswerPrompt}\\n +\\n3\\.36\\n +\\n Ответ правильный`));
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

  it('reads a Cyrillic unit after the answer as the console does (F6103)', async () => {
    await startAgain(page);
    await typeLine(page, '15');
    await waitForScreen(page, kAnswerPrompt);
    await typeLine(page, '3.36кДж');
    await waitForScreen(page, /\n3\.36кДж\n\r?run-time error F6103: READ\(CON\)\n- invalid REAL/);
    assert.match(await endNotice(page), /F6103.*Код завершения 1\./);
  });

  it('takes a typed line up to 132 characters with its line end, as a console does', async () => {
    // Each Cyrillic letter is two bytes of UTF-8 but one character of the program's line.
    const cases = [
      {letters: 131, report: 'run-time error F6101: READ(CON)\n- invalid INTEGER'},
      {letters: 132, report: 'run-time error F6407: READ(CON)\n- terminal buffer overflow'},
    ];
    for (const {letters, report} of cases) {
      await startAgain(page);
      // Puppeteer types a letter outside its US layout as text alone, with no key events. The
      // view takes such text only after a key has gone up, as it always has for a person: the
      // last key of the run before went up on the button.
      await page.keyboard.press('Shift');
      await typeLine(page, 'ж'.repeat(letters));
      await waitForScreen(page, report);
      assert.match(await endNotice(page), /Код завершения 1\./, `${letters} letters`);
    }
  });

  it('gives the screen to assistive technology behind a visible switch', async () => {
    const tree = () => page.$eval('.xterm-accessibility-tree', (tree) => tree.textContent)
                           .catch(() => '');
    await startAgain(page);
    assert.equal(await tree(), '');
    assert.equal(await page.$eval('#screen-reader', (box) => box.checkVisibility()), true);
    await page.click('#screen-reader');
    await page.waitForFunction(
        (title) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(title),
        {timeout: 10000}, kTitle);
  });
});
