// The transcript's pure parts: the lines of the program's output, what a screen reader is told
// of a later run's start, and the saved transcript's layout.
//
//   node --test web/transcript_test.mjs

import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {linesOf, runStartSpoken, SavedText, spokenText} from './transcript.js';

const output = (text) => ({kind: 'output', text});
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
