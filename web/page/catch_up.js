// What a key press cut off, said again once the student stops typing. A screen reader stops
// speaking at every key press and drops the live messages it has not begun (Orca: "Flushing live
// region messages"), so a student who types ahead never hears the answers that came meanwhile.
//
// An arrival counts as cut off when a key is pressed before the reader can have said what in it
// must be heard whole: its verdict, or all of a report or of the program's last words, at an
// ordinary speaking rate (kCharactersPerSecond) once the reader has begun (kLatency); any other
// arrival, when the key comes within `cutWithin` ms of it, too soon for more than its first words.
// Once an arrival is cut off, the log goes quiet (the arrivals after it go where they are shown
// but not announced) and every arrival after it waits too; when no key has come for `quietFor`
// ms, all that waited is said in order as one message of the page's announcer, and the log is
// live again. That message is never itself said again: each arrival is heard at most twice, and
// no message is longer than the arrivals it stands for. A prompt the student had begun to hear
// and then answered with a line is not said again either; what they had begun to hear comes
// after what they never heard, in the program's order each (the log on screen keeps it all).
//
// Nothing here touches the document: the page gives the functions that make the log quiet and
// that say a message, and the clock and timers may be given too (the tests' own).

// Orca speaks at 175 words a minute by default. The program's Russian averages 7 characters a
// word with the blank after it (its verdicts and prompts, «Ответ правильный», «Введите номер
// задачи», «или 0 для завершения работы с программой», …: 119 characters, 17 words), so an
// ordinary rate says 175 × 7 / 60 ≈ 20 characters a second. A number is read out a word a digit
// or more («21.707»: «двадцать одна целая семьсот семь»), so each digit counts as a word.
export const kCharactersPerSecond = 20;
const kDigitWeight = 7;
/// How long after an addition a screen reader begins to say it.
export const kLatency = 150;
/// An arrival up this long before a key had been begun: its first words were heard.
const kBegunAfter = 400;

const kVerdict = /Ответ (?:неправильный|правильный|для данной задачи не приведен)/g;
const kWholeNeeded = /run-time error|Stop - Program terminated/;

/// How long, in ms, an ordinary speaking rate takes to say `text`.
export function speakingTime(text) {
  const digits = text.replace(/\D/g, '').length;
  return 1000 * (text.length + digits * (kDigitWeight - 1)) / kCharactersPerSecond;
}

/// The length of the part of `text` that must be heard to its end: up to its last verdict, all
/// of a report or of the program's last words; 0 when none must.
export function mustHearLength(text) {
  if (kWholeNeeded.test(text)) return text.length;
  let end = 0;
  for (const match of text.matchAll(kVerdict)) end = match.index + match[0].length;
  return end;
}

export class CatchUp {
  #quiet;
  #speak;
  #cutWithin;
  #quietFor;
  #now;
  #setTimer;
  #clearTimer;
  #recent = [];  // {text, at, until}: arrivals said lately, which a key press would cut off
  #waiting = [];  // {text, mustHear, begun}: what to say once the typing stops, in order
  #timer = null;
  #isQuiet = false;  // the log is quiet: its arrivals wait
  #lastSaid = '';

  /// `quiet(true)` makes the log quiet, `quiet(false)` live again; `speak(text)` says a message
  /// in the page's own announcer, after what the log says.
  constructor(quiet, speak, {cutWithin = 1000, quietFor = 700, now = () => performance.now(),
                             setTimer = (run, ms) => setTimeout(run, ms),
                             clearTimer = (timer) => clearTimeout(timer)} = {}) {
    this.#quiet = quiet;
    this.#speak = speak;
    this.#cutWithin = cutWithin;
    this.#quietFor = quietFor;
    this.#now = now;
    this.#setTimer = setTimer;
    this.#clearTimer = clearTimer;
  }

  /// An arrival was added to the log; `text` is what a screen reader says of it. `told`: the
  /// log does not announce it, the announcer says it now (after what the log has said).
  arrived(text, {told = false} = {}) {
    if (text === '') return;
    const mustHear = mustHearLength(text);
    if (this.#isQuiet) {
      // The log is quiet: it is said with what waits before it.
      this.#waiting.push({text, mustHear: mustHear > 0, begun: false});
      return;
    }
    if (told) this.#announce(text);
    const at = this.#now();
    const until = at + Math.max(this.#cutWithin,
                                mustHear > 0 ? kLatency + speakingTime(text.slice(0, mustHear)) : 0);
    this.#recent = this.#recent.filter((arrival) => arrival.until > at);
    this.#recent.push({text, at, until, mustHear: mustHear > 0});
  }

  /// Something the page wants heard once the typing stops, after what waits.
  say(text) {
    if (!this.#waiting.some((entry) => entry.text === text)) {
      this.#waiting.push({text, mustHear: true, begun: false});
    }
    this.#makeQuiet();
    this.#restartTimer();
  }

  #makeQuiet() {
    if (!this.#isQuiet) this.#quiet(true);
    this.#isQuiet = true;
  }

  keyPressed() {
    const now = this.#now();
    const cut = this.#recent.filter(({until}) => until > now);
    this.#recent = [];
    if (cut.length > 0) {
      this.#waiting.unshift(...cut.map(({text, at, mustHear}) =>
          ({text, mustHear, begun: now - at >= kBegunAfter})));
      this.#makeQuiet();
    }
    if (this.#isQuiet) this.#restartTimer();
  }

  /// The student sent a line: a prompt they had begun to hear is answered, not said again.
  lineSent() {
    this.#waiting = this.#waiting.filter(({mustHear, begun}) => mustHear || !begun);
  }

  /// The student started afresh: nothing of the run before is said again.
  forget() {
    this.#recent = [];
    this.#waiting = [];
  }

  #restartTimer() {
    this.#clearTimer(this.#timer);
    this.#timer = this.#setTimer(() => this.#sayWaiting(), this.#quietFor);
  }

  #sayWaiting() {
    this.#timer = null;
    // What the student has not heard at all first, in order, then what they cut off: so the
    // verdict that their last line brought comes early, however much they typed over before.
    const text = [...this.#waiting.filter(({begun}) => !begun),
                  ...this.#waiting.filter(({begun}) => begun)].map((entry) => entry.text).join(' ');
    this.#waiting = [];
    this.#isQuiet = false;
    this.#quiet(false);
    if (text !== '') this.#announce(text);
  }

  #announce(text) {
    // A screen reader takes a live message the same as the one before it for a duplicate
    // event, and drops it (Orca: "believed to be duplicate message"); a word joiner, which is
    // never heard, tells the two apart.
    if (text === this.#lastSaid) text += '\u2060';
    this.#lastSaid = text;
    this.#speak(text);
  }
}
