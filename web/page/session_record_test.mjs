// The tab's session record without a browser: what a reload finds in the storage and does with
// it, and how the store keeps within its limit and gives up on a storage that refuses.
//
//   node --test web/page/session_record_test.mjs

import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {SessionStore, decodeHead, encodeHead, kHeadKey, kKeptLimit, kNotKept, kRunKey,
        restorePlan} from './session_record.js';

/// The tab's storage as the browsers give it, in memory; `refuse` makes setItem throw as a full
/// storage does.
function memoryStorage(entries = {}, {refuse = false} = {}) {
  const items = new Map(Object.entries(entries));
  return {
    items,
    getItem: (key) => items.has(key) ? items.get(key) : null,
    setItem(key, value) {
      if (refuse) throw new Error('QuotaExceededError');
      items.set(key, String(value));
    },
    removeItem: (key) => items.delete(key),
  };
}

const arrival = (text) => [['echo', `${text}\n`], ['output', ` Ответ на ${text}\n`]];
const head = (fields) => encodeHead({program: 'p1', ended: [], current: [], ...fields});

describe('the head of a kept session', () => {
  it('is read only as the page wrote it', () => {
    const cases = [
      [null, null],
      ['', null],
      ['{"format":1', null],
      ['[]', null],
      [JSON.stringify({format: 2, program: 'p1', ended: [], current: []}), null],
      [JSON.stringify({format: 1, ended: [], current: []}), null],
      [JSON.stringify({format: 1, program: 'p1', ended: {}, current: []}), null],
      [JSON.stringify({format: 1, program: 'p1', ended: [], current: 'l'}), null],
      [head({current: [['l', '7']]}), {program: 'p1', ended: [], current: [['l', '7']]}],
      [head({ended: [{status: 0}], current: null}),
       {program: 'p1', ended: [{status: 0}], current: null}],
    ];
    for (const [text, wanted] of cases) {
      const found = decodeHead(text);
      assert.deepEqual(found && {program: found.program, ended: found.ended,
                                 current: found.current}, wanted, String(text));
    }
  });
});

describe('a reload', () => {
  const runs = {[kRunKey + 1]: JSON.stringify([arrival('15')]),
                [kRunKey + 2]: JSON.stringify([arrival('10'), arrival('87')])};
  const cases = [
    {
      name: 'with nothing kept starts afresh',
      storage: {},
      earlier: [], replay: [], readOnly: false,
    },
    {
      name: 'in the middle of a run shows the ended runs and replays the one under way',
      storage: {...runs, [kHeadKey]: head({ended: [{status: 0}, {interrupted: true}],
                                           current: [['l', '7'], ['l', '13.07']]})},
      earlier: [[arrival('15')], [arrival('10'), arrival('87')]],
      replay: [['l', '7'], ['l', '13.07']], readOnly: false,
    },
    {
      name: 'after an ending replays nothing and starts no run',
      storage: {...runs, [kHeadKey]: head({ended: [{status: 0}, {status: 1}], current: null})},
      earlier: [[arrival('15')], [arrival('10'), arrival('87')]],
      replay: null, readOnly: false,
    },
    {
      name: 'shows a run whose arrivals were not kept by one line',
      storage: {[kRunKey + 2]: runs[kRunKey + 2],
                [kHeadKey]: head({ended: [{status: 0}, {status: 0}], current: []})},
      earlier: [[[['output', kNotKept]]], [arrival('10'), arrival('87')]],
      replay: [], readOnly: false,
    },
    {
      name: 'of another release shows every run, the one under way as last shown, replaying none',
      storage: {...runs, [kRunKey + 3]: JSON.stringify([arrival('7')]),
                [kHeadKey]: head({program: 'p0', ended: [{status: 0}, {status: 0}],
                                  current: [['l', '7']]})},
      earlier: [[arrival('15')], [arrival('10'), arrival('87')], [arrival('7')]],
      replay: [], readOnly: true,
    },
    {
      name: 'of another release shows the typed lines of the run under way where nothing else is',
      storage: {[kHeadKey]: head({program: 'p0', current: [['l', '7'], ['d', '1'], ['c', '2']]})},
      earlier: [[[['echo', '7\n']], [['echo', '1\n']], [['echo', '2^C\n']]]],
      replay: [], readOnly: true,
    },
    {
      name: 'of another release that had ended shows its runs only',
      storage: {...runs, [kHeadKey]: head({program: 'p0', ended: [{status: 0}, {status: 0}],
                                           current: null})},
      earlier: [[arrival('15')], [arrival('10'), arrival('87')]],
      replay: [], readOnly: true,
    },
  ];
  for (const {name, storage, earlier, replay, readOnly} of cases) {
    it(name, () => {
      const plan = restorePlan(memoryStorage(storage), 'p1');
      assert.deepEqual({earlier: plan.earlier, replay: plan.replay, readOnly: plan.readOnly},
                       {earlier, replay, readOnly});
      assert.equal(plan.head.program, 'p1');
      // Another release's runs become this one's, ended; the fresh run has typed nothing.
      if (readOnly) assert.deepEqual([plan.head.ended.length, plan.head.current],
                                     [earlier.length, []]);
    });
  }
});

describe('the session\'s store', () => {
  it('rewrites another release\'s session as this one\'s, so a second reload shows it as it is',
     () => {
       const storage = memoryStorage({
         [kRunKey + 1]: JSON.stringify([arrival('15')]),
         [kRunKey + 2]: JSON.stringify([arrival('7')]),
         [kHeadKey]: head({program: 'p0', ended: [{status: 0}], current: [['l', '7']]}),
       });
       const first = new SessionStore(storage, () => assert.fail('lost')).plan('p1');
       const second = new SessionStore(storage, () => assert.fail('lost')).plan('p1');
       assert.equal(second.readOnly, false);
       assert.deepEqual(second.earlier, first.earlier);
       assert.deepEqual(second.replay, []);
     });

  it('gives up on a storage that refuses a write: told once, nothing left to bring back', () => {
    const kept = memoryStorage({[kHeadKey]: head({current: [['l', '7']]})});
    const refusing = {...kept, setItem: () => {
      throw new Error('QuotaExceededError');
    }};
    let told = 0;
    const store = new SessionStore(refusing, () => ++told);
    store.plan('p1');
    store.writeHead({program: 'p1', ended: [], current: [['l', '7'], ['l', '13.07']]});
    store.writeHead({program: 'p1', ended: [], current: []});
    store.writeRun(1, [arrival('7')]);
    assert.equal(told, 1);
    assert.equal(store.lost, true);
    // A reload would otherwise bring back the older state.
    assert.equal(kept.items.has(kHeadKey), false);
  });

  it('takes a storage the browser refuses outright as one that keeps nothing', () => {
    let told = 0;
    const store = new SessionStore(null, () => ++told);
    assert.deepEqual(store.plan('p1').earlier, []);
    store.writeHead({program: 'p1', ended: [], current: []});
    assert.equal(told, 1);
  });

  it('keeps within its limit: a run past it is not kept, its ending is', () => {
    const storage = memoryStorage();
    const store = new SessionStore(storage, () => assert.fail('lost'));
    store.plan('p1');
    const long = [[['output', 'ж'.repeat(kKeptLimit * 0.6)]]];
    store.writeRun(1, long);
    store.writeRun(2, long);
    store.writeRun(3, [arrival('7')]);
    // What the run under way had shown, kept while it fitted, goes once it no longer does.
    store.writeRun(4, [arrival('10')], false);
    assert.equal(storage.items.has(kRunKey + 4), true);
    store.writeRun(4, long, false);
    assert.equal(storage.items.has(kRunKey + 4), false);
    store.writeHead({program: 'p1', ended: [{status: 0}, {status: 0}, {status: 0}], current: []});
    const plan = restorePlan(storage, 'p1');
    assert.deepEqual(plan.earlier, [long, [[['output', kNotKept]]], [arrival('7')]]);
    // A reload counts what it found: the limit holds across reloads as well.
    const again = new SessionStore(storage, () => assert.fail('lost'));
    again.plan('p1');
    again.writeRun(4, long);
    assert.equal(storage.items.has(kRunKey + 4), false);
  });
});
