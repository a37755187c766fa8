// The transcript's lines, and what a screen reader is told of an arrival, without a browser:
//   node --test web/page/transcript_test.mjs   (or npm test in web/)

import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {linesOf, runStartSpoken, SavedText, spokenText} from './transcript.js';

const output = (text) => ({kind: 'output', text});
const error = (text) => ({kind: 'error', text});
const echo = (text) => ({kind: 'echo', text});
const title = (text) => ({kind: 'title', text});

/// A line in short: its flags, then its text, then the languages of its parts where it has
/// more than one.
function shape({text, parts, language, blank, continued, title}) {
  const flags = [language, blank && 'blank', continued && 'continued', title && 'title'];
  const languages = parts.length > 1 ? ' ' + parts.map((part) => part.language).join('+') : '';
  return `${flags.filter(Boolean).join(' ')}: ${JSON.stringify(text)}${languages}`;
}

describe('the lines of an arrival', () => {
  const kCases = [
    {name: 'nothing', pieces: [], lines: [], lineOpen: false},
    {name: 'whole lines, each with its line end', pieces: [output('a\nb\n')],
     lines: ['ru: "a\\n"', 'ru: "b\\n"'], lineOpen: false},
    {name: 'a last line without its line end is left open', pieces: [output('a\nb')],
     lines: ['ru: "a\\n"', 'ru: "b"'], lineOpen: true},
    {name: 'the first line continues one left open before', open: true, pieces: [output('c\nd\n')],
     lines: ['ru continued: "c\\n"', 'ru: "d\\n"'], lineOpen: false},
    {name: 'a line made of pieces is one line', pieces: [output('ab'), echo('15\n')],
     lines: ['ru: "ab15\\n" ru+ru'], lineOpen: false},
    {name: 'a report is English, a line after it Russian again',
     pieces: [error('run-time error R6002\n- floating-point support not loaded\n'), output('x\n')],
     lines: ['en: "run-time error R6002\\n"', 'en: "- floating-point support not loaded\\n"',
             'ru: "x\\n"'], lineOpen: false},
    {name: "a line takes its first piece's language, and keeps each part's",
     pieces: [output('a'), error('E\n')], lines: ['ru: "aE\\n" ru+en'], lineOpen: false},
    {name: 'blank lines and blank records are blank', pieces: [output('\n   \n a \n')],
     lines: ['ru blank: "\\n"', 'ru blank: "   \\n"', 'ru: " a \\n"'], lineOpen: false},
    {name: "a run's title is its own line", pieces: [title('Запуск 2\n'), output(' Введите\n')],
     lines: ['ru title: "Запуск 2\\n"', 'ru: " Введите\\n"'], lineOpen: false},
    {name: 'an open blank line continued', open: true, pieces: [output('  \n')],
     lines: ['ru blank continued: "  \\n"'], lineOpen: false},
  ];
  for (const {name, open = false, pieces, lines, lineOpen} of kCases) {
    it(name, () => {
      const result = linesOf(pieces, open);
      assert.deepEqual(result.lines.map(shape), lines);
      assert.equal(result.lineOpen, lineOpen);
    });
  }

  it('keeps every character, in order', () => {
    const pieces = [output('а\r'), echo('б\n\n'), error('в'), output('г\n')];
    const {lines} = linesOf(pieces, false);
    assert.equal(lines.map(({text}) => text).join(''), pieces.map(({text}) => text).join(''));
    for (const line of lines) {
      assert.equal(line.parts.map(({text}) => text).join(''), line.text);
    }
  });
});

describe('what a screen reader is told of an arrival', () => {
  const kPrompt = [' Введите номер задачи\n', ' или 0 для завершения работы с программой\n',
                   ' '.repeat(22) + '\n'];
  const kScreen = [' ПРАВИЛА РАБОТЫ С ПРОГРАММОЙ\n', ' '.repeat(21) + '\n',
                   ' Размерности величин не вводятся.\n', ' '.repeat(21) + '\n', ...kPrompt];
  const kCases = [
    {name: 'its lines, each trimmed, the blank ones left out',
     pieces: [echo('15\n'), output('\n Введите ответ задачи\n' + ' '.repeat(25) + '\n')],
     said: '15 Введите ответ задачи'},
    {name: "a later run's opening screen: its title and the number prompt", opensRun: true,
     pieces: [title('Запуск 2\n'), output(kScreen.join(''))],
     said: 'Запуск 2 Введите номер задачи или 0 для завершения работы с программой'},
    {name: 'the same lines in no run\'s first arrival: all of them',
     pieces: [output('Запуск 2\n' + kScreen.join(''))],
     said: 'Запуск 2 ПРАВИЛА РАБОТЫ С ПРОГРАММОЙ Размерности величин не вводятся. ' +
           'Введите номер задачи или 0 для завершения работы с программой'},
    {name: "a run's first arrival of no more than its title and two lines: all of it",
     opensRun: true, pieces: [title('Запуск 3\n'), output(kPrompt.join(''))],
     said: 'Запуск 3 Введите номер задачи или 0 для завершения работы с программой'},
    {name: "a run's first arrival of its title and one paragraph: all of it",
     opensRun: true, pieces: [title('Запуск 3\n'), output(' a\n b\n c\n')],
     said: 'Запуск 3 a b c'},
    {name: 'nothing but blanks: nothing', pieces: [output('\n   \n')], said: ''},
  ];
  for (const {name, opensRun = false, pieces, said} of kCases) {
    it(name, () => {
      const {lines} = linesOf(pieces, false);
      assert.equal(opensRun ? runStartSpoken(lines) : spokenText(lines), said);
    });
  }
});

// An opening screen as the program writes it: paragraphs between blank lines of blanks, what it
// waits for last.
const kOpening = '                     \n ПРОГРАММА ДЛЯ КОНТРОЛЯ\n                       \n' +
    ' Ответ вводится с точностью до трёх цифр,\n например 0.00102.\n                     \n' +
    ' Введите номер задачи\n или 0 для завершения работы с программой\n                      \n';

describe('a later run\'s start, as said', () => {
  it('is its title and what the program waits for, in at most 150 characters', () => {
    const {lines} = linesOf([{kind: 'title', text: 'Запуск 2\n'}, output(kOpening)], false);
    const spoken = runStartSpoken(lines);
    assert.equal(spoken, 'Запуск 2 Введите номер задачи или 0 для завершения работы с программой');
    assert.ok(spoken.length <= 150);
    // Where the whole screen would be said.
    assert.ok(spokenText(lines).length > spoken.length + 40);
  });

  it('is the title and the one paragraph of a screen of one', () => {
    const {lines} = linesOf([{kind: 'title', text: 'Запуск 3\n'}, output(' Введите номер\n')],
                            false);
    assert.equal(runStartSpoken(lines), 'Запуск 3 Введите номер');
  });
});

describe('the saved transcript', () => {
  /// A session: `runs`, each its arrivals' texts and the notice of its ending.
  function saved(runs) {
    const text = new SavedText(runs[0].arrivals[0]);
    let lineOpen = !text.text().endsWith('\n');
    for (const [index, {arrivals, notice}] of runs.entries()) {
      if (index > 0) {
        text.startRun();
        lineOpen = false;
      }
      const pieces = arrivals.slice(index === 0 ? 1 : 0);
      for (const [at, arrival] of pieces.entries()) {
        const title = index > 0 && at === 0 ? [{kind: 'title', text: `Запуск ${index + 1}\n`}] : [];
        const lines = linesOf([...title, output(arrival)], lineOpen);
        lineOpen = lines.lineOpen;
        text.add(lines.lines);
      }
      if (notice !== undefined) text.endRun(notice);
    }
    return text.text();
  }

  const kCases = [
    {name: 'one run: as shown, its ending said, a line end last',
     runs: [{arrivals: [kOpening, '15\n Введите ответ задачи\n'], notice: 'Работа прервана.'}],
     file: `${kOpening}15\n Введите ответ задачи\nРабота прервана.\n`},
    {name: 'a run interrupted mid-line: the next title on a line of its own',
     runs: [{arrivals: [kOpening, '3.3^C'], notice: 'Работа прервана.'},
            {arrivals: [kOpening, '0\nStop - Program terminated.\n'],
             notice: 'Работа завершена. Код завершения 0.'}],
     file: `Запуск 1\n${kOpening}3.3^C\nРабота прервана.\nЗапуск 2\n${kOpening}` +
         '0\nStop - Program terminated.\nРабота завершена. Код завершения 0.\n'},
    {name: 'a run under way: its open line closed at the end of the file',
     runs: [{arrivals: [kOpening, '15']}],
     file: `${kOpening}15\n`},
  ];
  for (const {name, runs, file} of kCases) {
    it(name, () => {
      assert.equal(saved(runs), file);
    });
  }
});
