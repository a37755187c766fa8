// What typing ahead cut off, said again once the typing stops: CatchUp on node's fake timers,
// with timings of its own given through its options, so that each case shows them taken.
//   node --test web/page/catch_up_test.mjs   (or npm test in web/)

import assert from 'node:assert/strict';
import {beforeEach, describe, it} from 'node:test';

import {CatchUp} from './catch_up.js';

const kOptions = {cutWithin: 100, quietFor: 50, keptFor: 1000};

/// Plays `steps` ([ms, action, text]: at that time from the start, 'arrive', 'key' or 'say')
/// and then lets the timers run out; returns what happened, each event as 'ms what'.
function play(t, steps) {
  let now = 0;
  t.mock.timers.enable({apis: ['setTimeout']});
  t.mock.method(performance, 'now', () => now);
  const events = [];
  const announcer = {
    replaceChildren: (...messages) => events.push(
        `${now} ${messages.length === 0 ? 'cleared' : `said «${messages[0].textContent}»`}`),
  };
  const catchUp = new CatchUp((quiet) => events.push(`${now} ${quiet ? 'quiet' : 'live'}`),
                              announcer, kOptions);
  const advance = (to) => {
    // One timer at a time, so that `now` is each timer's own moment when it runs.
    while (now < to) {
      ++now;
      t.mock.timers.tick(1);
    }
  };
  for (const [at, action, text] of steps) {
    advance(at);
    if (action === 'arrive') catchUp.arrived(text);
    if (action === 'key') catchUp.keyPressed();
    if (action === 'say') catchUp.say(text);
  }
  advance(now + kOptions.quietFor + kOptions.keptFor + 1);
  return events;
}

describe('what a key press cut off', () => {
  beforeEach(() => {
    // The message is a paragraph of the page's announcer: its text is all that is read of it.
    globalThis.document = {createElement: () => ({textContent: ''})};
  });

  const kCases = [
    {name: 'an arrival heard out, the key after it: nothing more',
     steps: [[0, 'arrive', 'a'], [100, 'key']], events: []},
    {name: 'an arrival cut off: the log quiet, the arrival said once the typing stops',
     steps: [[0, 'arrive', 'a'], [99, 'key']],
     events: ['99 quiet', '149 live', '149 said «a»', '1149 cleared']},
    {name: 'each key within the quiet time puts the message off',
     steps: [[0, 'arrive', 'a'], [10, 'key'], [59, 'key'], [108, 'key']],
     events: ['10 quiet', '158 live', '158 said «a»', '1158 cleared']},
    {name: 'what comes while the log is quiet is said after it, in order, in one message',
     steps: [[0, 'arrive', 'a'], [1, 'arrive', 'b'], [2, 'key'], [20, 'arrive', 'c'],
             [30, 'arrive', 'd']],
     events: ['2 quiet', '52 live', '52 said «a b c d»', '1052 cleared']},
    {name: 'an arrival cut off, after one heard out: only the one cut off',
     steps: [[0, 'arrive', 'a'], [150, 'arrive', 'b'], [200, 'key']],
     events: ['200 quiet', '250 live', '250 said «b»', '1250 cleared']},
    {name: 'the message cut off in its turn is said again, told apart from itself',
     steps: [[0, 'arrive', 'a'], [1, 'key'], [60, 'key']],
     events: ['1 quiet', '51 live', '51 said «a»', '60 quiet', '110 live', '110 said «a\u2060»',
              '1110 cleared']},
    {name: 'the same text later, as a new message: told apart from the one before',
     steps: [[0, 'arrive', 'a'], [1, 'key'], [2000, 'arrive', 'a'], [2001, 'key']],
     events: ['1 quiet', '51 live', '51 said «a»', '1051 cleared', '2001 quiet', '2051 live',
              '2051 said «a\u2060»', '3051 cleared']},
    {name: 'an empty arrival is nothing to say',
     steps: [[0, 'arrive', ''], [1, 'key']], events: []},
    {name: "the page's own message, once, after what waited before it",
     steps: [[0, 'arrive', 'a'], [1, 'key'], [2, 'say', 'end'], [3, 'say', 'end']],
     events: ['1 quiet', '2 quiet', '3 quiet', '53 live', '53 said «a end»', '1053 cleared']},
    {name: "what a key cut off goes before the page's message that waited already",
     steps: [[0, 'arrive', 'a'], [10, 'say', 'end'], [20, 'key']],
     events: ['10 quiet', '20 quiet', '70 live', '70 said «a end»', '1070 cleared']},
    {name: "the page's message alone, when nothing is typed",
     steps: [[0, 'say', 'end']], events: ['0 quiet', '50 live', '50 said «end»', '1050 cleared']},
  ];
  for (const {name, steps, events} of kCases) {
    it(name, (t) => assert.deepEqual(play(t, steps), events));
  }
});
