// The catch-up's decisions on a clock of the test's own: what a key cuts off, what is said once
// the typing stops, and that nothing said grows or comes round again, at any pace.
//
//   node --test web/page/catch_up_test.mjs

import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {CatchUp, kCharactersPerSecond, kLatency, mustHearLength, speakingTime} from './catch_up.js';

/// A catch-up on a fake clock: `at(ms, act)` runs act at that time, firing due timers first.
function harness(options = {}) {
  let now = 0;
  let timers = [];
  const said = [];
  const quiet = [];
  const catchUp = new CatchUp((on) => quiet.push(on), (text) => said.push({text, at: now}), {
    now: () => now,
    setTimer: (run, ms) => {
      const timer = {run, due: now + ms};
      timers.push(timer);
      return timer;
    },
    clearTimer: (timer) => {
      timers = timers.filter((each) => each !== timer);
    },
    ...options,
  });
  const advance = (to) => {
    for (;;) {
      const due = timers.filter((timer) => timer.due <= to).sort((a, b) => a.due - b.due)[0];
      if (due === undefined) break;
      timers = timers.filter((timer) => timer !== due);
      now = due.due;
      due.run();
    }
    now = to;
  };
  return {
    catchUp,
    said,
    quiet,
    at(ms, act = () => {}) {
      advance(ms);
      act(catchUp);
    },
  };
}

const kPrompt = '15 Введите ответ задачи';
const verdictOf = (answer, right) =>
  `${answer} Ответ ${right ? 'правильный' : 'неправильный'} Введите номер задачи ` +
  'или 0 для завершения работы с программой';

describe('the speaking rate', () => {
  it('says the program\'s words at 175 a minute, a digit as a word', () => {
    // 17 words of the program's Russian, 119 characters with their blanks: 175 a minute.
    const words = 'Ответ правильный Ответ неправильный Введите номер задачи ' +
        'или 0 для завершения работы с программой Введите ответ задачи ';
    assert.equal(words.length, 119);
    const perWord = speakingTime(words.replace(/\d/g, 'x')) / 17;
    assert.ok(Math.abs(perWord - 60000 / 175) < 10, `${perWord} ms a word`);
    assert.equal(kCharactersPerSecond, 20);
    // «21.707»: five digits, five words more than its characters alone.
    assert.ok(speakingTime('21.707') > 5 * 60000 / 175);
  });

  const kMustHear = [
    ['a verdict, to its last word', verdictOf('21.707', false), '21.707 Ответ неправильный'],
    ['the last of two verdicts', `${verdictOf('3.36', true)} 15 Введите ответ задачи ` +
        '9 Ответ неправильный', 'whole'],
    ['a prompt: nothing', kPrompt, ''],
    ['a report: all of it', 'abc run-time error F6101: READ(CON) - invalid INTEGER', 'whole'],
    ['the program\'s last words: all', '0 Stop - Program terminated.', 'whole'],
  ];
  for (const [name, text, part] of kMustHear) {
    it(name, () => {
      assert.equal(mustHearLength(text), part === 'whole' ? text.length : part.length);
    });
  }
});

describe('what a key cuts off', () => {
  // Each case: an arrival, then a key `after` ms; whether it is said again once the typing stops.
  const verdict = verdictOf('21.707', false);
  const verdictTime = kLatency + speakingTime('21.707 Ответ неправильный');
  const kCases = [
    {name: 'a verdict typed over before its last word', text: verdict, after: 1800, again: true},
    {name: 'a verdict typed over just before its last word', text: verdict,
     after: verdictTime - 10, again: true},
    {name: 'a verdict heard to its last word', text: verdict, after: verdictTime + 10,
     again: false},
    {name: 'a prompt typed over at once', text: kPrompt, after: 300, again: true},
    {name: 'a prompt typed over after a second', text: kPrompt, after: 1100, again: false},
  ];
  for (const {name, text, after, again} of kCases) {
    it(name, () => {
      const {said, at} = harness();
      at(0, (catchUp) => catchUp.arrived(text));
      at(after, (catchUp) => catchUp.keyPressed());
      at(after + 5000);
      assert.deepEqual(said.map(({text}) => text), again ? [text] : []);
    });
  }

  it('says a page\'s own message now, and again if a key cuts it at once', () => {
    const {said, at} = harness();
    at(0, (catchUp) => catchUp.arrived('Запуск 2 Введите номер задачи', {told: true}));
    assert.deepEqual(said, [{text: 'Запуск 2 Введите номер задачи', at: 0}]);
    at(200, (catchUp) => catchUp.keyPressed());
    at(5000);
    assert.equal(said.length, 2);
  });

  it('drops a prompt the student had begun to hear and answered, keeps one never heard', () => {
    const {said, at} = harness();
    at(0, (catchUp) => catchUp.arrived('15 Введите ответ на первый вопрос задачи'));
    at(600, (catchUp) => catchUp.keyPressed());  // typing the answer
    at(900, (catchUp) => {
      catchUp.keyPressed();
      catchUp.lineSent();
      catchUp.arrived(verdictOf('3.36', true));  // quiet: it waits
      catchUp.arrived('7 Введите ответ на первый вопрос задачи');
    });
    at(900 + 5000);
    assert.deepEqual(said.map(({text}) => text),
                     [`${verdictOf('3.36', true)} 7 Введите ответ на первый вопрос задачи`]);
  });
});

describe('a session at the student\'s own pace', () => {
  /// A session of `problems`, each a problem number and an answer, the key after each arrival
  /// `pause(i)` ms after it; returns what the announcer said and the verdicts.
  function session(problems, pause) {
    const {said, at} = harness();
    const verdicts = [];
    const arrivals = [];
    let now = 0;
    let step = 0;
    const type = (line, answer) => {
      now += pause(step++);
      // The keys of the line, 80 ms apart, then Enter.
      for (let key = 0; key <= line.length; ++key) at(now + key * 80, (c) => c.keyPressed());
      now += line.length * 80;
      at(now, (c) => {
        c.lineSent();
        c.arrived(answer);
        arrivals.push(answer);
      });
    };
    for (let problem = 0; problem < problems; ++problem) {
      type('15', kPrompt);
      // Answers as a student gives them, five digits («21.707»).
      const verdict = verdictOf(`${20 + problem}.707`, problem % 3 === 0);
      verdicts.push(verdict);
      type(`${20 + problem}.707`, verdict);
    }
    at(now + 10000);
    return {said, verdicts, arrivals};
  }

  const kPaces = [
    {name: '20 problems at 0.5-0.9 s', problems: 20, pause: (i) => 500 + (i * 137) % 400},
    {name: '12 problems at 1-2 s', problems: 12, pause: (i) => 1000 + (i * 389) % 1000},
    {name: '40 problems typed ahead at 25 ms', problems: 40, pause: () => 25},
  ];
  for (const {name, problems, pause} of kPaces) {
    it(`${name}: nothing grows, nothing said more than twice`, () => {
      const {said, verdicts, arrivals} = session(problems, pause);
      // Each verdict said again at most once, and no message longer than all the arrivals.
      for (const verdict of verdicts) {
        const times = said.filter(({text}) => text.includes(verdict)).length;
        assert.ok(times <= 1, `«${verdict}» said again ${times} times`);
      }
      const longest = Math.max(0, ...said.map(({text}) => text.length));
      const all = arrivals.join(' ').length;
      assert.ok(longest <= all, `${longest} characters`);
      // Said again, the verdict comes within 40 characters of the message's start or of its
      // answer's echo.
      for (const {text} of said) {
        for (const verdict of verdicts.filter((each) => text.includes(each))) {
          const echo = text.indexOf(verdict);
          assert.ok(echo < 40 || text.indexOf('Ответ', echo) - echo < 40, text);
        }
      }
    });
  }

  it('12 problems at 1-2 s: every verdict typed over is said again, early in a message', () => {
    const {said, verdicts} = session(12, (i) => 1000 + (i * 389) % 1000);
    for (const verdict of verdicts.slice(0, -1)) {
      const again = said.find(({text}) => text.includes(verdict));
      assert.ok(again && again.text.indexOf(verdict) < 40, `«${verdict}» said again early`);
    }
  });

  it('20 problems at 0.5-0.9 s: the newest verdict within 40 characters of a message\'s start',
     () => {
       const {said, verdicts} = session(20, (i) => 500 + (i * 137) % 400);
       for (const {text} of said) {
         const newest = verdicts.filter((verdict) => text.includes(verdict)).at(-1);
         const at = text.indexOf(newest);
         assert.ok(at >= 0 && text.indexOf('Ответ', at) < 40, text);
       }
     });

  it('a message cut off in its turn is not said again', () => {
    const {said, at} = harness();
    at(0, (c) => c.arrived(verdictOf('9', false)));
    at(500, (c) => c.keyPressed());
    at(1300);  // the message, 700 ms after the key
    assert.equal(said.length, 1);
    at(1350, (c) => c.keyPressed());
    at(10000);
    assert.equal(said.length, 1);
  });
});
