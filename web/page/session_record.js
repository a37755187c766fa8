// The tab's session as the page keeps it in the tab's own storage, so that a reload or a tab
// the browser discarded brings it back: what the student typed in the run under way and how
// each run ended, and what each ended run showed. Nothing here touches the document or a
// browser's storage itself: the storage is given (anything with getItem, setItem and
// removeItem), so that all of it runs under node as well.
//
// The run under way is brought back by its typed lines, given again to a fresh run of the same
// program: the program keeps nothing between runs and answers the same lines the same way, so
// it stands again at the very prompt it was at. An ended run is brought back by what it showed,
// arrival by arrival: no program needs to run for it, and the same text serves a session kept
// by another release of the page, whose program may answer otherwise and is never replayed.
//
// The storage holds, under kHeadKey, {format, program, ended: [ending…], current: [act…] or
// null}, written at every act; and the arrivals of run N under kRunKey + N, written once as it
// ends, and for the run under way whenever the tab is hidden (before any reload or discard),
// read only when another release finds them. An act is [kind, text]: 'l' a line entered, 'd'
// the end of input, 'c' the interrupt. An arrival is [[kind, text]…] with the transcript's kinds
// ('output', 'error', 'echo').

export const kHeadKey = 'thermocheck-session';
export const kRunKey = 'thermocheck-session-run-';
const kFormat = 1;

/// The most characters the session keeps in all (the browsers allow at least five million
/// bytes an origin, a character of Cyrillic text two of them): a thousand problems take about
/// a third of it. Past it, an ended run's arrivals are not kept, only its ending.
export const kKeptLimit = 1500000;

/// A run whose arrivals were not kept, to stay within the limit, is shown by this one line.
export const kNotKept = 'Протокол запуска не сохранён: сеанс слишком длинный.\n';

/// The head read from `text`, or null when it is none the page wrote (absent, damaged, or of
/// another format). Only the page writes it: its parts are taken as it wrote them.
export function decodeHead(text) {
  try {
    const head = JSON.parse(text);
    if (head?.format === kFormat && typeof head.program === 'string' &&
        Array.isArray(head.ended) && (head.current === null || Array.isArray(head.current))) {
      return head;
    }
  } catch {
    // not JSON: as below
  }
  return null;
}

export const encodeHead = (head) => JSON.stringify({...head, format: kFormat});

/// The arrivals read from `text`, or null.
export function decodeArrivals(text) {
  try {
    const arrivals = JSON.parse(text);
    if (Array.isArray(arrivals)) return arrivals;
  } catch {
    // not JSON: as below
  }
  return null;
}

/// How an act shows in the transcript, on a line of its own.
const echoed = (kind, text) => text + (kind === 'c' ? '^C\n' : '\n');

/// The plan of a tab that kept nothing.
const freshPlan = (program) =>
  ({head: {program, ended: [], current: []}, earlier: [], replay: [], readOnly: false});

/// What a reload does with the session found in `storage`, for the page's `program`:
///   {head, earlier: [arrivals…], replay: [act…] or null, readOnly}
/// `earlier` are the runs to show as they were (an arrival list each, in order); `replay` is
/// what to type into a fresh run, which then goes on, or null when the last run had ended (the
/// page waits for a fresh start). `readOnly`: the session was another release's, every run of
/// it is among `earlier`, ended, and a fresh run starts. `head` is the session from then on.
/// Nothing kept: earlier [] and replay [].
export function restorePlan(storage, program) {
  const head = decodeHead(storage.getItem(kHeadKey));
  if (head === null) return freshPlan(program);
  const earlier = head.ended.map((ending, index) =>
    decodeArrivals(storage.getItem(kRunKey + (index + 1))) ?? [[['output', kNotKept]]]);
  if (head.program === program) return {head, earlier, replay: head.current, readOnly: false};
  if (head.current !== null) {
    // The run under way, as it was shown when the tab was last hidden, or else its typed lines.
    earlier.push(decodeArrivals(storage.getItem(kRunKey + (head.ended.length + 1))) ??
                 head.current.map(([kind, text]) => [['echo', echoed(kind, text)]]));
  }
  // Its runs become ended runs of this release, so that a later reload shows them again.
  const adopted = {program, ended: earlier.map(() => ({earlierRelease: true})), current: []};
  return {head: adopted, earlier, replay: [], readOnly: true};
}

/// The session's storage: every write through `storage`, a failed one (full, refused) told once
/// to `onLost()`, after which nothing more is written and what was kept is removed, so that a
/// reload never brings back an older state than the one left.
export class SessionStore {
  #storage;
  #onLost;
  #kept = 0;  // the characters of the ended runs' arrivals kept
  lost = false;

  constructor(storage, onLost) {
    this.#storage = storage;
    this.#onLost = onLost;
  }

  /// The plan of `restorePlan`, nothing kept when the storage cannot even be read. Another
  /// release's session is rewritten at once as this one's.
  plan(program) {
    let plan;
    try {
      plan = restorePlan(this.#storage, program);
    } catch {
      plan = freshPlan(program);
    }
    if (plan.readOnly) {
      plan.earlier.forEach((arrivals, index) => this.writeRun(index + 1, arrivals));
      this.writeHead(plan.head);
    } else {
      this.#kept = JSON.stringify(plan.earlier).length;
    }
    return plan;
  }

  writeHead(head) {
    this.#write(kHeadKey, encodeHead(head));
  }

  /// Run number `run`'s arrivals, kept unless the session would grow past the limit: once
  /// as it ends (`ended`), or as the run under way has shown them so far.
  writeRun(run, arrivals, ended = true) {
    const text = JSON.stringify(arrivals);
    if (this.#kept + text.length > kKeptLimit) return this.#remove(kRunKey + run);
    if (ended) this.#kept += text.length;
    this.#write(kRunKey + run, text);
  }

  #write(key, text) {
    if (this.lost) return;
    try {
      this.#storage.setItem(key, text);
    } catch {
      this.#lose();
    }
  }

  #remove(key) {
    try {
      this.#storage.removeItem(key);
    } catch {
      // Nothing to keep it from: the storage refuses even this.
    }
  }

  #lose() {
    if (this.lost) return;
    this.lost = true;
    this.#remove(kHeadKey);
    this.#onLost();
  }
}
