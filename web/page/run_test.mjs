// What the page's terminal keeps of a typed line, and how it echoes it, without a browser:
//   node --test web/page/run_test.mjs   (or npm test in web/)

import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {capped, echoOf} from './run.js';

describe('a typed line as the terminal keeps it, at most 4095 bytes of UTF-8', () => {
  const a = (count) => 'a'.repeat(count);
  const kCases = [
    ['nothing', '', ''],
    ['a short line', '15', '15'],
    ['4095 one-byte characters', a(4095), a(4095)],
    ['4096 one-byte characters: the last one dropped', a(4096), a(4095)],
    ['Cyrillic, two bytes a letter, to 4095 bytes', 'a' + 'я'.repeat(2047), 'a' + 'я'.repeat(2047)],
    ['a letter that would end past the limit is dropped whole', 'я'.repeat(2048),
     'я'.repeat(2047)],
    ['a four-byte character that ends at the limit', a(4091) + '😀', a(4091) + '😀'],
    ['a four-byte character past it, not half of it', a(4092) + '😀b', a(4092)],
  ];
  for (const [name, typed, kept] of kCases) {
    it(name, () => assert.equal(capped(typed), kept));
  }
});

describe('the echo of typed text', () => {
  const kCases = [
    ['printable text as it is', ' 1.02e-3 Ответ', ' 1.02e-3 Ответ'],
    ['a tab as it is', 'a\tb', 'a\tb'],
    ['NUL', '\x00', '^@'],
    ['Ctrl-A and Ctrl-Z', '\x01\x1a', '^A^Z'],
    ['a line feed inside pasted text', 'a\nb', 'a^Jb'],
    ['a carriage return', '\r', '^M'],
    ['escape and the last control character', '\x1b\x1f', '^[^_'],
    ['DEL', '\x7f', '^?'],
    ['a control character among letters', 'я\x03я', 'я^Cя'],
    ['a C1 character as it is', '\x85', '\x85'],
  ];
  for (const [name, typed, echoed] of kCases) {
    it(name, () => assert.equal(echoOf(typed), echoed));
  }
});
